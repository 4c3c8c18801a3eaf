// The in-process fault tests (tests/driver/run_fault_test.cc) fail every
// call through the tool's own file-system seam. This one checks the seam
// against the real system: strace makes one real write() of the built
// binary fail, below the seam, and the run must end as the in-process tests
// expect: status 216, the German message, the report whole up to the piece
// before.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/report_pieces.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// The 1-based numbers, among all write() calls of a trace made with
// `strace -f -y -e trace=write`, of those that went to `file`.
std::vector<int> WritesTo(const std::string& trace, const std::string& file) {
  std::vector<int> numbers;
  std::istringstream lines(trace);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    if (line.find(" write(") == std::string::npos) continue;
    ++n;
    if (line.find("/" + file + ">") != std::string::npos) numbers.push_back(n);
  }
  return numbers;
}

TEST(IoFaultEndToEnd, RealFailingWriteOfTheReportEndsTheRunCleanly) {
  if (!FindOnPath("strace")) {
    GTEST_SKIP() << "strace is not installed; the real-system fault check "
                    "is skipped";
  }
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::last_write_time("durvo.cfg", fs::file_time_type::clock::now() -
                                       std::chrono::hours(24));
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const std::string complete = ReadFile(kExamples / "expected" / "kosten.txt");
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");

  // LeakSanitizer cannot work under ptrace and would end a sanitizer
  // build's every run; the other checks stay on.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  const std::string asan = std::string("ASAN_OPTIONS=") +
                           (asan_options ? asan_options : "") +
                           ":detect_leaks=0";
  auto traced = [&](const std::string& inject, const std::string& trace) {
    std::vector<std::string> prefix = {"strace", "-f",  "-qq", "-y",
                                       "-o",     trace, "-e",  "trace=write",
                                       "-E",     asan};
    if (!inject.empty()) {
      prefix.push_back("-e");
      prefix.push_back("inject=" + inject);
    }
    return RunDurvo(dir.path(), {"mailer.log"},
                    {.output_dir = dir.path() / "out", .prefix = prefix});
  };
  fs::create_directory("out");

  const RunResult reference = traced("", (dir.path() / "out/ref").string());
  const std::vector<int> report_writes =
      fs::exists("out/ref") ? WritesTo(ReadFile("out/ref"), "kosten.txt")
                            : std::vector<int>{};
  if (report_writes.empty()) {
    GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?): "
                 << reference.err;
  }
  ASSERT_EQ(reference.exit_status, 0) << reference.err;
  ASSERT_EQ(ReadFile("kosten.txt"), complete);
  // The header, then one write per entry: the fourth write is the third
  // entry's, so the report must keep the header and two entries.
  ASSERT_GE(report_writes.size(), 4u);
  const RunResult run =
      traced("write:error=ENOSPC:when=" + std::to_string(report_writes[3]),
             (dir.path() / "out/fault").string());
  EXPECT_EQ(run.exit_status, 216) << run.err;
  EXPECT_EQ(run.err,
            "durvo2: Ein-/Ausgabefehler bei Datei kosten.txt: Kein Platz mehr "
            "auf dem Datentraeger\ndurvo2: Laufzeitfehler 216\n");
  const std::string report = ReadFile("kosten.txt");
  EXPECT_EQ(report.size(), layout.boundaries[2]) << Tail(report);
  EXPECT_EQ(complete.compare(0, report.size(), report), 0);
}

}  // namespace
}  // namespace durvo::testing
