// A run killed at any instant: the report must hold the header and then
// only whole pieces (call entries and missing-area-code notices), so that a
// user whose machine went down mid-run can still read every finished call.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/report_pieces.h"
#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTable = CrLf({"Vorwahlen fuer den Abbruchtest", "CITY",
                                 "0221", "R50", "0228", "R200", "0211", "FERN",
                                 "030", "ENDE"});

// Enough calls that the per-call loop runs long enough to be hit.
constexpr int kCalls = 10000;

// Bounds every wait, so a stuck run fails the test instead of hanging it.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

enum class Piece { kEntry, kNotice };

// The numbers the log's calls dial, in turn: codes of the table, codes it
// lacks and foreign numbers, which need no entry.
struct Dialled {
  const char* number;
  Piece piece;
};
constexpr Dialled kDialled[] = {
    {"0221-4711 (Koeln Nord)", Piece::kEntry},
    {"0228-123456 (Bonn)", Piece::kEntry},
    {"0441-77777 (Oldenburg)", Piece::kNotice},
    {"0211-909090 (Duesseldorf)", Piece::kEntry},
    {"00-33-1-23456789 (Paris)", Piece::kEntry},
    {"030-2345678 (Berlin)", Piece::kEntry},
    {"0761-555555 (Freiburg)", Piece::kNotice},
    {"00-1-212-5551234 (New York)", Piece::kEntry},
    {"00-61-2-9876543 (Sydney)", Piece::kEntry},
};

struct GeneratedLog {
  std::string text;
  int entries = 0;
  int notices = 0;
};

GeneratedLog MakeLog(int calls) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                            "May", "Jun", "Jul", "Aug",
                                            "Sep", "Oct", "Nov", "Dec"};
  GeneratedLog log;
  char line[160];
  const auto add = [&](int day, int month, int hour, int minute, int second,
                       const std::string& event) {
    std::snprintf(line, sizeof line, "+ %02d %s %02d:%02d:%02d XEN  %s", day,
                  kMonths[month], hour, minute, second, event.c_str());
    log.text += line;
    log.text += "\r\n";
  };
  add(1, 0, 0, 0, 0, "Mailer v1.4 started");
  for (int i = 0; i < calls; ++i) {
    const Dialled& dialled = kDialled[i % std::size(kDialled)];
    const int month = (i / 7) % 12;
    const int day = 1 + (i * 5) % 28;
    const int hour = (i / 3) % 24;
    const int minute = i % 60;
    add(day, month, hour, minute, 0,
        "Mailing to 2:" + std::to_string(240 + i % 97) + "/" +
            std::to_string(1 + i % 500));
    add(day, month, hour, minute, 1, std::string("Dialling ") + dialled.number);
    // Now and then a dial-out gets no connection: no piece for it.
    if (i % 13 == 12) {
      add(day, month, hour, minute, 40, "No carrier");
      continue;
    }
    add(day, month, hour, minute, 31, "Connected at 28800/V.34");
    const std::string duration =
        std::to_string((i * 11) % 40) + ":" + std::to_string(10 + (i * 17) % 50);
    add(day, month, hour, minute, 59,
        i % 5 == 4 ? "Mail failed " + duration + " min, carrier lost"
                   : "Connection closed after " + duration + " min, 1543 cps");
    (dialled.piece == Piece::kEntry ? log.entries : log.notices) += 1;
  }
  return log;
}

struct KillOutcome {
  bool gave_up = false;  // the report never grew past the threshold in time
  bool killed = false;   // false: the run ended by itself first
  int exit_status = -1;
  std::string report;
};

// Starts durvo2 in `directory`, lets the report grow past `threshold`
// bytes and kills the run there. The size is polled without pause, so the
// kill lands wherever the run happens to be at that moment.
KillOutcome KillOncePast(const fs::path& directory,
                         const std::vector<std::string>& arguments,
                         std::size_t threshold) {
  const fs::path report_path = directory / "kosten.txt";
  const pid_t pid = StartDurvo(directory, arguments);
  const auto give_up_at = std::chrono::steady_clock::now() + kGiveUpAfter;
  KillOutcome outcome;
  int status = 0;
  bool reaped = false;
  for (;;) {
    struct stat info {};
    if (::stat(report_path.c_str(), &info) == 0 && info.st_size >= 0 &&
        static_cast<std::size_t>(info.st_size) > threshold) {
      break;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      reaped = true;
      break;
    }
    if (std::chrono::steady_clock::now() > give_up_at) {
      outcome.gave_up = true;
      break;
    }
  }
  if (!reaped) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (fs::exists(report_path)) outcome.report = ReadFile(report_path);
  return outcome;
}

TEST(KillEndToEnd, KilledRunLeavesOnlyWholePiecesInTheReport) {
  TempDir dir;
  const GeneratedLog log = MakeLog(kCalls);
  WriteFile("mailer.log", log.text);
  const std::vector<std::string> arguments = {(dir.path() / "mailer.log").string()};

  fs::create_directory("complete");
  WriteFile("complete/durvo.cfg", kTable);
  const RunResult run = RunDurvo(dir.path() / "complete", arguments);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string complete = ReadFile("complete/kosten.txt");
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");
  // The split found every call: a wrong split would give wrong boundaries.
  ASSERT_EQ(layout.entries, log.entries);
  ASSERT_EQ(layout.notices, log.notices);
  ASSERT_GT(layout.notices, 0);

  // Points in the report, as fractions of its complete size, past which
  // each run is killed: early, middle and late in the per-call loop. A kill
  // lands between two pieces far more often than inside one, even when the
  // pieces go out line by line, so it takes several to show such a fault.
  const double fractions[] = {0.05, 0.15, 0.25, 0.4, 0.5, 0.65, 0.8, 0.9};
  int landed_in_loop = 0;
  const auto page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  for (std::size_t n = 0; n < std::size(fractions); ++n) {
    SCOPED_TRACE("killed past " + std::to_string(fractions[n]) + " of the report");
    const fs::path run_dir = dir.path() / ("killed-" + std::to_string(n));
    fs::create_directory(run_dir);
    WriteFile(run_dir / "durvo.cfg", kTable);
    const std::size_t threshold = std::max(
        kReportHeader.size(),
        static_cast<std::size_t>(fractions[n] * static_cast<double>(complete.size())));

    const KillOutcome outcome = KillOncePast(run_dir, arguments, threshold);
    ASSERT_FALSE(outcome.gave_up)
        << "the report did not grow past " << threshold << " bytes within "
        << kGiveUpAfter.count() << " s";
    const std::string& report = outcome.report;
    if (!outcome.killed) {
      std::cout << "note: the run past " << fractions[n]
                << " ended by itself before the kill\n";
      EXPECT_EQ(outcome.exit_status, 0);
    }
    ASSERT_LE(report.size(), complete.size());
    EXPECT_TRUE(complete.compare(0, report.size(), report) == 0)
        << "the killed report is not a prefix of the complete one";
    // The kernel copies a write into the file page by page and gives way to
    // SIGKILL between pages: a piece that straddles a page boundary can be
    // cut there, and nowhere else. No single write can close that window;
    // any other cut means a piece went out in more than one write.
    const bool cut_at_page =
        report.size() % page_size == 0 && report.size() < complete.size();
    EXPECT_TRUE(layout.EndsAtBoundary(report.size()) || cut_at_page)
        << "the killed report (" << report.size()
        << " bytes) ends inside a piece; its end:\n" << Tail(report);
    if (!layout.EndsAtBoundary(report.size()) && cut_at_page) {
      std::cout << "note: a kill cut a piece at the page boundary "
                << report.size() << "\n";
    }
    if (outcome.killed && report.size() > kReportHeader.size() &&
        report.size() < complete.size()) {
      ++landed_in_loop;
    }
    // What the kill left in delme.txt is the tool's own index: the next
    // run empties it and charges the log as ever.
    const RunResult again = RunDurvo(run_dir, arguments);
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(ReadFile(run_dir / "kosten.txt"), complete);
  }
  EXPECT_GE(landed_in_loop, 1) << "no kill landed in the per-call loop";
}

}  // namespace
}  // namespace durvo::testing
