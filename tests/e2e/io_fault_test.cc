// Every file operation of a run can fail: a disk that breaks or fills up, a
// file on a network share that goes away. The bundled example is run once
// for each read and each write it makes, with strace making just that one
// call fail. A failing operation on one of the tool's files must end the run
// with 216 and the German message naming the file, and leave the report
// whole up to the last piece written before it; a failing write of the
// console listing must not cost the user the report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/report_pieces.h"
#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// Stands in the run directory before each run: a run that fails before it
// creates its report must leave the user's earlier one alone.
const std::string kEarlierReport = "Bericht eines frueheren Laufs\r\n";

// The files the tool itself reads and writes; the log is given by this name,
// so the message names it the same way.
constexpr std::string_view kToolFiles[] = {"kosten.txt", "delme.txt",
                                           "durvo.cfg", "mailer.log"};

// One read, write or openat of a run, as `strace -y` shows it.
struct TracedCall {
  std::string syscall;
  int fd = -1;             // read and write: the descriptor
  std::string path;        // the file behind fd, or the file openat opened
  long long result = -1;
  bool truncates = false;  // openat with O_TRUNC: the file starts empty
  bool injected = false;
};

// Parses the lines of `strace -f -y -o FILE` for read, write and openat;
// other lines are left out.
std::vector<TracedCall> ParseTrace(const std::string& text) {
  std::vector<TracedCall> calls;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t i = line.find_first_not_of("0123456789");  // -f: the pid
    if (i == std::string::npos) continue;
    i = line.find_first_not_of(' ', i);
    const std::size_t paren = line.find('(', i);
    // The data shown for a write comes before the result, so the last " = "
    // is the result's.
    const std::size_t equals = line.rfind(" = ");
    if (i == std::string::npos || paren == std::string::npos ||
        equals == std::string::npos || equals < paren) {
      continue;
    }
    TracedCall call;
    call.syscall = line.substr(i, paren - i);
    if (call.syscall != "read" && call.syscall != "write" &&
        call.syscall != "openat") {
      continue;
    }
    const char* result_begin = line.data() + equals + 3;
    const char* line_end = line.data() + line.size();
    const auto [result_end, result_error] =
        std::from_chars(result_begin, line_end, call.result);
    if (result_error != std::errc()) continue;
    call.injected = line.ends_with("(INJECTED)");
    // The path -y shows: after the descriptor (read, write) or after the
    // result (openat), in angle brackets.
    std::size_t path_at = std::string::npos;
    if (call.syscall == "openat") {
      call.truncates = line.substr(0, equals).find("O_TRUNC") != std::string::npos;
      path_at = static_cast<std::size_t>(result_end - line.data());
    } else {
      const char* fd_begin = line.data() + paren + 1;
      const auto [fd_end, fd_error] = std::from_chars(fd_begin, line_end, call.fd);
      if (fd_error != std::errc()) continue;
      path_at = static_cast<std::size_t>(fd_end - line.data());
    }
    if (path_at < line.size() && line[path_at] == '<') {
      const std::size_t close = line.find('>', path_at);
      if (close != std::string::npos) {
        call.path = line.substr(path_at + 1, close - path_at - 1);
      }
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

// What a read or write touches, and so what its failure must do.
enum class Target {
  kRuntime,         // the loader or a sanitizer's runtime: not the tool's
  kStandardInput,   // waiting for Enter at the end
  kStandardOutput,  // the console listing
  kToolFile,        // one of kToolFiles
  kUnknown,         // anything else: the test must be told about it
};

Target Classify(const TracedCall& call) {
  const std::string name = fs::path(call.path).filename().string();
  // By name first: with standard input closed, the loader reads the
  // libraries through descriptor 0.
  const std::size_t so = name.find(".so");
  if (call.syscall == "read" && so != std::string::npos &&
      (so + 3 == name.size() || name[so + 3] == '.')) {
    return Target::kRuntime;
  }
  // In a sanitizer build the runtime reads /proc/self and probes memory by
  // writing it to a pipe of its own; the tool itself uses neither.
  if (call.path.starts_with("/proc/") || call.path.starts_with("pipe:")) {
    return Target::kRuntime;
  }
  if (call.fd == 0) return Target::kStandardInput;
  if (call.fd == 1) return Target::kStandardOutput;
  if (call.fd > 2) {
    for (std::string_view tool_file : kToolFiles) {
      if (name == tool_file) return Target::kToolFile;
    }
  }
  return Target::kUnknown;
}

std::string Describe(const TracedCall& call) {
  return call.syscall + "(" + std::to_string(call.fd) + "<" + call.path +
         ">) = " + std::to_string(call.result);
}

// The read or write calls of a trace, in order: strace's `when=N` counts
// the calls of the injected syscall, from the start of the program.
std::vector<TracedCall> CallsOf(const std::vector<TracedCall>& calls,
                                const std::string& syscall) {
  std::vector<TracedCall> selected;
  for (const TracedCall& call : calls) {
    if (call.syscall == syscall) selected.push_back(call);
  }
  return selected;
}

// The size each file the run created had when the injected call was made,
// by the openat and write calls before it. A file missing here was not
// created by the run before the fault.
std::map<std::string, long long> SizesBeforeFault(
    const std::vector<TracedCall>& calls) {
  std::map<std::string, long long> sizes;
  for (const TracedCall& call : calls) {
    if (call.injected) break;
    const std::string name = fs::path(call.path).filename().string();
    if (call.syscall == "openat" && call.truncates && call.result >= 0) {
      sizes[name] = 0;
    } else if (call.syscall == "write" && call.fd > 2 && call.result > 0 &&
               sizes.contains(name)) {
      sizes[name] += call.result;
    }
  }
  return sizes;
}

std::optional<fs::path> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::istringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

struct Fault {
  const char* syscall;
  const char* error;
  std::string_view reason;  // the German text the message must give
  // EPIPE only ever comes from a pipe: standard output, not a file.
  bool standard_output_only;
};

constexpr Fault kFaults[] = {
    {"write", "EIO", "Ein-/Ausgabefehler", false},
    {"write", "ENOSPC", "Kein Platz mehr auf dem Datentraeger", false},
    {"read", "EIO", "Ein-/Ausgabefehler", false},
    {"write", "EPIPE", "", true},
};

class IoFaultEndToEnd : public ::testing::Test {
 protected:
  // A fresh directory with the example's table and log and an earlier
  // report, as a user's directory looks before a run.
  fs::path PrepareRun(const std::string& name) const {
    const fs::path run_dir = dir_.path() / name;
    fs::create_directory(run_dir);
    fs::copy_file(kExamples / "durvo.cfg", run_dir / "durvo.cfg");
    // A table written moments ago may have been rewritten within one tick
    // of the file-system clock, so the run compares its content again, as
    // often as time allows; an old one is read a fixed number of times, and
    // the N-th read is the same call in every run.
    fs::last_write_time(run_dir / "durvo.cfg",
                        fs::file_time_type::clock::now() - std::chrono::hours(24));
    fs::copy_file(kExamples / "mailer.log", run_dir / "mailer.log");
    WriteFile(run_dir / "kosten.txt", kEarlierReport);
    return run_dir;
  }

  // Runs durvo2 under strace in `run_dir`; `inject` is an -e inject=
  // expression or empty. Returns the run and its trace.
  RunResult TracedRun(const fs::path& run_dir, const std::string& inject,
                      std::vector<TracedCall>& calls) const {
    const fs::path trace = output_dir_ / (run_dir.filename().string() + ".trace");
    // LeakSanitizer cannot work under ptrace and would end a sanitizer
    // build's every run; the other checks stay on.
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> prefix = {
        "strace", "-f", "-qq", "-y", "-o", trace.string(),
        "-e", "trace=read,write,openat",
        "-E", std::string("ASAN_OPTIONS=") + (asan_options ? asan_options : "") +
                  ":detect_leaks=0"};
    if (!inject.empty()) {
      prefix.push_back("-e");
      prefix.push_back("inject=" + inject);
    }
    const RunResult run =
        RunDurvo(run_dir, {"mailer.log"}, {.output_dir = output_dir_, .prefix = prefix});
    calls = fs::exists(trace) ? ParseTrace(ReadFile(trace)) : std::vector<TracedCall>{};
    return run;
  }

  TempDir dir_;
  fs::path output_dir_ = dir_.path() / "output";
};

TEST_F(IoFaultEndToEnd, EachFailingReadOrWriteEndsTheRunCleanly) {
  if (!FindOnPath("strace")) {
    GTEST_SKIP() << "strace is not installed; injected I/O faults are not tested";
  }
  fs::create_directory(output_dir_);
  const std::string complete = ReadFile(kExamples / "expected" / "kosten.txt");
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");

  // The run without a fault: which calls there are to fail, and in what
  // order.
  std::vector<TracedCall> reference;
  const fs::path reference_dir = PrepareRun("reference");
  const RunResult reference_run = TracedRun(reference_dir, "", reference);
  if (reference.empty()) {
    GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?); "
                    "injected I/O faults are not tested. strace said: "
                 << reference_run.err;
  }
  ASSERT_EQ(reference_run.exit_status, 0) << reference_run.err;
  ASSERT_EQ(reference_run.err, "");
  ASSERT_EQ(ReadFile(reference_dir / "kosten.txt"), complete);
  ASSERT_EQ(fs::file_size(reference_dir / "delme.txt"), 0u);

  // Every class of call must be there, or the loops below would skip the
  // very cases they are for.
  std::map<std::string, int> seen;  // "write kosten.txt" -> count
  for (const char* syscall : {"read", "write"}) {
    for (const TracedCall& call : CallsOf(reference, syscall)) {
      const Target target = Classify(call);
      ASSERT_NE(target, Target::kUnknown)
          << "the run makes a call this test does not know what to expect "
             "of: "
          << Describe(call);
      const std::string what =
          target == Target::kToolFile ? fs::path(call.path).filename().string()
          : target == Target::kStandardOutput ? "standard output"
          : target == Target::kStandardInput  ? "standard input"
                                              : "loader or runtime";
      ++seen[std::string(syscall) + " " + what];
    }
  }
  for (const char* needed :
       {"write kosten.txt", "write delme.txt", "write standard output",
        "read durvo.cfg", "read mailer.log", "read delme.txt"}) {
    EXPECT_GE(seen[needed], 1) << "the run made no call '" << needed << "'";
  }
  std::cout << "note: the example makes " << CallsOf(reference, "write").size()
            << " writes and " << CallsOf(reference, "read").size() << " reads:";
  for (const auto& [what, count] : seen) std::cout << " " << count << " " << what << ";";
  std::cout << "\n";

  int runs = 0;
  for (const Fault& fault : kFaults) {
    const std::vector<TracedCall> candidates = CallsOf(reference, fault.syscall);
    for (std::size_t n = 1; n <= candidates.size(); ++n) {
      const TracedCall& expected_call = candidates[n - 1];
      const Target target = Classify(expected_call);
      // A library that cannot be read stops the program before main, in
      // the loader's words: nothing of the tool's runs. A sanitizer's own
      // calls are the sanitizer's business.
      if (target == Target::kRuntime) continue;
      if (fault.standard_output_only && target != Target::kStandardOutput) continue;

      const std::string name = std::string(fault.syscall) + "-" + fault.error +
                               "-" + std::to_string(n);
      SCOPED_TRACE(std::string(fault.syscall) + " #" + std::to_string(n) + ", " +
                   Describe(expected_call) + ", fails with " + fault.error);
      const fs::path run_dir = PrepareRun(name);
      std::vector<TracedCall> calls;
      const RunResult run =
          TracedRun(run_dir, std::string(fault.syscall) + ":error=" + fault.error +
                                 ":when=" + std::to_string(n),
                    calls);
      ++runs;

      // The fault hit the call it was meant for: the runs agree up to it.
      std::vector<TracedCall> injected;
      for (const TracedCall& call : calls) {
        if (call.injected) injected.push_back(call);
      }
      ASSERT_EQ(injected.size(), 1u) << "strace injected no fault, or several";
      ASSERT_EQ(injected[0].syscall, expected_call.syscall);
      ASSERT_EQ(injected[0].fd, expected_call.fd);
      ASSERT_EQ(fs::path(injected[0].path).filename(),
                fs::path(expected_call.path).filename());

      const std::string report = fs::exists(run_dir / "kosten.txt")
                                     ? ReadFile(run_dir / "kosten.txt")
                                     : "(no kosten.txt)";
      const std::string fault_reason(fault.reason);

      if (target == Target::kToolFile) {
        const std::string file = fs::path(expected_call.path).filename().string();
        EXPECT_EQ(run.exit_status, 216) << run.err;
        EXPECT_EQ(run.err, "Ein-/Ausgabefehler bei Datei " + file + ": " +
                               fault_reason + "\nLaufzeitfehler 216\n");
        // The run stops at once: each file holds what went into it before
        // the fault, and no closing step empties the index afterwards.
        const auto sizes = SizesBeforeFault(calls);
        if (const auto created = sizes.find("kosten.txt"); created == sizes.end()) {
          EXPECT_EQ(report, kEarlierReport)
              << "the run failed before creating its report, yet the earlier "
                 "report changed";
        } else {
          const auto size = static_cast<std::size_t>(created->second);
          ASSERT_LE(size, complete.size());
          EXPECT_EQ(report, complete.substr(0, size))
              << "the report should hold the " << size
              << " bytes written before the fault; its end:\n" << Tail(report);
          // Empty: the header itself, the first piece, was refused.
          EXPECT_TRUE(report.empty() || layout.EndsAtBoundary(report.size()))
              << "the report (" << report.size()
              << " bytes) ends inside a piece:\n" << Tail(report);
        }
        if (const auto created = sizes.find("delme.txt"); created == sizes.end()) {
          // It exists from the start as the run's lock, empty.
          EXPECT_EQ(ReadFile(run_dir / "delme.txt"), "")
              << "the index was written although the run stopped before the scan";
        } else {
          ASSERT_TRUE(fs::exists(run_dir / "delme.txt"));
          EXPECT_EQ(fs::file_size(run_dir / "delme.txt"),
                    static_cast<std::uintmax_t>(created->second))
              << "the index should keep what the scan wrote before the fault";
        }
        continue;
      }

      // The console listing and the wait for Enter are no files of the
      // tool's: the run goes on to its end whatever happens to them.
      EXPECT_EQ(report, complete) << "the report's end:\n" << Tail(report);
      ASSERT_TRUE(fs::exists(run_dir / "delme.txt"));
      EXPECT_EQ(fs::file_size(run_dir / "delme.txt"), 0u);
      if (target == Target::kStandardOutput && !fault.standard_output_only) {
        // A listing that could not be written is a failure the user must
        // see; standard error still works.
        EXPECT_EQ(run.exit_status, 216) << run.err;
        const std::size_t line_end = run.err.find('\n');
        const std::string first_line = run.err.substr(0, line_end);
        EXPECT_TRUE(first_line.starts_with("Ein-/Ausgabefehler bei ") &&
                    first_line.find("Standardausgabe") != std::string::npos &&
                    first_line.ends_with(": " + fault_reason))
            << "stderr: " << run.err;
        EXPECT_EQ(line_end == std::string::npos ? "" : run.err.substr(line_end + 1),
                  "Laufzeitfehler 216\n")
            << "stderr: " << run.err;
      } else {
        // A reader that went away (EPIPE) is no failure; neither is a
        // standard input that cannot be read while waiting for Enter, since
        // its end counts as Enter too.
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.err, "");
      }
    }
  }
  EXPECT_GT(runs, 0);
  std::cout << "note: " << runs << " runs with one failing call each\n";
}

}  // namespace
}  // namespace durvo::testing
