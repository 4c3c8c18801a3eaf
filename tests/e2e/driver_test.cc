// The run from start to end through the built binary: start-up checks,
// report header and total, closing steps and exit statuses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/report_pieces.h"
#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kValidTable = CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});

const std::string kMessageA =
    "\nKeine Logdatei angegeben! Aufruf z.B. DURVO2.EXE "
    "C:\\MAILER\\LOGS\\XENIA.LOG\n\n";
const std::string kMessageB =
    "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE vorhanden "
    "sein!\n";
const std::string kMessageC =
    "\nLogdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
    "C:\\MAILER\\LOGS\\XENIA.LOG\n\n\n";
// The closing steps end one console line before waiting for Enter.
const std::string kClosing = "\n";

// A log with a mail attempt that never got a connection.
const std::string kLogWithoutCalls = CrLf({
    "  17 Jun 14:00:00 xenia Mailing to 2:240/1",
    "  17 Jun 14:00:01 xenia Dialling 0221-1234567",
    "  17 Jun 14:00:40 xenia No carrier",
});

TEST(DriverEndToEnd, StartUpChecksShowTheirMessageAndLeaveTheReportAlone) {
  struct Case {
    const char* name;
    bool table;
    bool log;
    std::vector<std::string> arguments;
    std::string console;
  };
  const Case cases[] = {
      {"no argument", true, true, {}, kMessageA + kClosing},
      {"table missing", false, true, {"mailer.log"}, kMessageB + kClosing},
      {"table and log missing", false, false, {"mailer.log"}, kMessageB + kClosing},
      {"log missing", true, false, {"mailer.log"}, kMessageC + kClosing},
      {"log is a directory", true, false, {"."}, kMessageC + kClosing},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.table) WriteFile("durvo.cfg", kValidTable);
    if (c.log) WriteFile("mailer.log", kLogWithoutCalls);
    WriteFile("kosten.txt", "an earlier report\r\n");
    WriteFile("delme.txt", "an earlier index\r\n");

    const RunResult run = RunDurvo(dir.path(), c.arguments);
    EXPECT_EQ(run.exit_status, 1) << c.name;
    EXPECT_EQ(run.out, c.console) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n") << c.name;
    ASSERT_TRUE(fs::exists("delme.txt")) << c.name;
    EXPECT_EQ(fs::file_size("delme.txt"), 0u) << c.name;
  }
}

TEST(DriverEndToEnd, IncompleteTableStopsBeforeTheReport) {
  TempDir dir;
  WriteFile("durvo.cfg", CrLf({"CITY", "0221", "R50", "R200", "FERN"}));
  WriteFile("mailer.log", kLogWithoutCalls);

  const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out,
            "\nFehler in der Datei durvo.cfg: nach der Zeile \"FERN\" fehlt die "
            "Zeile \"ENDE\". Noetig sind die Zeilen CITY, R50, R200, FERN und "
            "ENDE in dieser Reihenfolge, jede allein in ihrer Zeile.\n" + kClosing);
  EXPECT_FALSE(fs::exists("kosten.txt"));
  EXPECT_EQ(fs::file_size("delme.txt"), 0u);
}

TEST(DriverEndToEnd, NoArgumentStillLeavesAnEmptyIndex) {
  TempDir dir;
  RunDurvo(dir.path(), {});
  ASSERT_TRUE(fs::exists("delme.txt"));
  EXPECT_EQ(fs::file_size("delme.txt"), 0u);
  EXPECT_FALSE(fs::exists("kosten.txt"));
}

TEST(DriverEndToEnd, LogWithoutConnectedCallsTotalsZero) {
  TempDir dir;
  WriteFile("durvo.cfg", kValidTable);
  WriteFile("mailer.log", kLogWithoutCalls);

  const auto start = std::chrono::steady_clock::now();
  // A second argument is ignored.
  const RunResult run = RunDurvo(dir.path(), {"mailer.log", "ignored.log"});
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile("kosten.txt"),
            kReportHeader + CrLf({" ", "Die Gesamtkosten betragen --->  0.00 DM"}));
  EXPECT_EQ(run.out,
            "Einen Augenblick Geduld... der Index wird aufgebaut\n"
            "Die Gesamtkosten betragen --------------------------------->  "
            "0.00 DM\n\n" + kClosing);
  EXPECT_EQ(fs::file_size("delme.txt"), 0u);
  // Off a terminal the tune is silent and takes no time.
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(DriverEndToEnd, FailingWriteEndsTheRunWith216) {
  TempDir dir;
  WriteFile("durvo.cfg", kValidTable);
  WriteFile("mailer.log", kLogWithoutCalls);
  fs::create_symlink("/dev/full", "kosten.txt");

  const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
  EXPECT_EQ(run.exit_status, 216);
  EXPECT_NE(run.err.find("kosten.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Laufzeitfehler 216"), std::string::npos) << run.err;
  // Nothing more of the run: no index build, no total, no closing steps.
  // The index exists only as the run's lock, empty.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile("delme.txt"), "");
}

}  // namespace
}  // namespace durvo::testing
