// The run from start to end through the built binary: start-up checks,
// report header and total, closing steps and exit statuses.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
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

// A log with two mail attempts that never got a connection.
const std::string kLogWithoutCalls = CrLf({
    "+ 17 Jun 14:00:00 XEN  Mailing to 2:240/1",
    "+ 17 Jun 14:00:01 XEN  Dialling 0221-1234567",
    "+ 17 Jun 14:00:40 XEN  No carrier",
    "+ 17 Jun 14:10:00 XEN  Mailing to 2:240/1",
    "+ 17 Jun 14:10:01 XEN  Dialling 0221-1234567",
    "+ 17 Jun 14:10:30 XEN  Busy",
});

// One call as the scan writes it into the index, four log lines.
const std::string kIndexRecord = CrLf({
    "+ 17 Jun 14:00:00 XEN  Mailing to 2:240/1",
    "+ 17 Jun 14:00:01 XEN  Dialling 0221-1234567",
    "+ 17 Jun 14:00:31 XEN  Connected at 28800/V.34",
    "+ 17 Jun 14:02:00 XEN  Connection closed after 1:29 min, 1543 cps",
});
// What a run killed after its scan leaves in delme.txt.
const std::string kEarlierIndex = kIndexRecord + kIndexRecord;

TEST(DriverEndToEnd, StartUpChecksShowTheirMessageAndLeaveTheReportAlone) {
  struct Case {
    const char* name;
    bool table;
    bool log;
    std::vector<std::string> arguments;
    std::string console;
    // The line on standard error; "@" stands for the run directory.
    std::string err;
  };
  const std::string no_table =
      "durvo2: die Vorwahltabelle @/durvo.cfg laesst sich nicht lesen: Datei "
      "oder Verzeichnis nicht gefunden. Sie wird im aktuellen Verzeichnis "
      "gesucht, nicht neben dem Programm.\n";
  const Case cases[] = {
      {"no argument", true, true, {}, kMessageA + kClosing,
       "durvo2: keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... "
       "LOGDATEI... (Hilfe: durvo2 --help)\n"},
      {"table missing", false, true, {"mailer.log"}, kMessageB + kClosing,
       no_table},
      // The table is checked first, and the first fault ends the run.
      {"table and log missing", false, false, {"mailer.log"},
       kMessageB + kClosing, no_table},
      {"log missing", true, false, {"mailer.log"}, kMessageC + kClosing,
       "durvo2: die Logdatei mailer.log laesst sich nicht lesen: Datei oder "
       "Verzeichnis nicht gefunden.\n"},
      {"log is a directory", true, false, {"."}, kMessageC + kClosing,
       "durvo2: die Logdatei . laesst sich nicht lesen: Ist ein "
       "Verzeichnis.\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.table) WriteFile("durvo.cfg", kValidTable);
    if (c.log) WriteFile("mailer.log", kLogWithoutCalls);
    WriteFile("kosten.txt", "an earlier report\r\n");
    WriteFile("delme.txt", kEarlierIndex);

    const RunResult run = RunDurvo(dir.path(), c.arguments);
    std::string err = c.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) {
      err.replace(at, 1, fs::current_path().string());
    }
    EXPECT_EQ(run.exit_status, 1) << c.name;
    EXPECT_EQ(run.out, c.console) << c.name;
    EXPECT_EQ(run.err, err) << c.name;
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
  const std::string fault =
      "Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" fehlt die "
      "Zeile \"ENDE\". Noetig sind die Zeilen CITY, R50, R200, FERN und "
      "ENDE in dieser Reihenfolge, jede allein in ihrer Zeile.";
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "\n" + fault + "\n" + kClosing);
  // The same words on standard error, which stays on the screen when the
  // listing goes to a file.
  EXPECT_EQ(run.err, "durvo2: " + fault + "\n");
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
  WriteFile("empty.log", "");

  const auto start = std::chrono::steady_clock::now();
  // A second argument is a second log, here an empty one.
  const RunResult run = RunDurvo(dir.path(), {"mailer.log", "empty.log"});
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(run.exit_status, 0);
  // Not a fault of the tool's, but a log this empty is likely the wrong
  // file: the run says of each log how many dial-outs it read.
  EXPECT_EQ(run.err,
            "durvo2: Warnung: mailer.log enthaelt keine einzige Anwahl mit "
            "Verbindung (2 Anwahlen gelesen). Ist das das Log eines "
            "Mailers?\n"
            "durvo2: Warnung: empty.log enthaelt keine einzige Anwahl mit "
            "Verbindung (0 Anwahlen gelesen). Ist das das Log eines "
            "Mailers?\n");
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
  // No warning of the empty log either: the run never got to its end.
  EXPECT_EQ(run.err,
            "durvo2: Ein-/Ausgabefehler bei Datei kosten.txt: Kein Platz mehr "
            "auf dem Datentraeger\ndurvo2: Laufzeitfehler 216\n");
  // Nothing more of the run: no index build, no total, no closing steps.
  // The index exists only as the run's lock, empty.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile("delme.txt"), "");
}

// delme.txt is emptied at the start of every run. What an earlier run left
// there (nothing, or the records of a run that was killed, cut where the
// kill cut its write) is the tool's own, and goes.
TEST(DriverEndToEnd, AnIndexAKilledRunLeftIsEmptiedAsEver) {
  std::string records;
  while (records.size() < 3 * 4096) records += kIndexRecord;
  const struct {
    const char* name;
    std::string index;
  } cases[] = {
      {"none", ""},
      {"whole records", kEarlierIndex},
      {"cut at a page boundary, inside a line", records.substr(0, 8192)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", kValidTable);
    WriteFile("mailer.log", kLogWithoutCalls);
    WriteFile("delme.txt", c.index);
    const RunResult run = RunDurvo(dir.path(), {"-q", "mailer.log"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(
        ReadFile("kosten.txt"),
        kReportHeader + CrLf({" ", "Die Gesamtkosten betragen --->  0.00 DM"}));
    EXPECT_EQ(ReadFile("delme.txt"), "");
  }
}

// Anything else named delme.txt (a user's notes, a copy of the log) is not
// emptied: the run refuses, as for an output it may not replace, before it
// touches anything. A FIFO there would hold the run at its first read.
TEST(DriverEndToEnd, ADelmeTxtThatIsNoIndexIsLeftAsItIs) {
  const std::string tail =
      " durvo2 leert seinen Index zu Beginn jedes Laufs und laesst diese "
      "Datei daher, wie sie ist; bitte sie umbenennen oder selbst "
      "entfernen.\n";
  const std::string not_ours =
      "durvo2: delme.txt ist nicht der Index von durvo2: es stehen keine "
      "Zeilen eines Mailer-Logs darin." +
      tail;
  const struct {
    const char* name;
    std::string content;  // empty: a FIFO
    std::string err;
  } cases[] = {
      {"notes", "Einkaufsliste\r\nBrot\r\n", not_ours},
      {"the log itself", kLogWithoutCalls, not_ours},
      {"a record, then notes", kIndexRecord + "Notizen\r\n", not_ours},
      {"a FIFO", "",
       "durvo2: delme.txt ist keine gewoehnliche Datei, sondern eine FIFO, ein "
       "Socket oder ein Blockgeraet." +
           tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", kValidTable);
    WriteFile("mailer.log", kLogWithoutCalls);
    WriteFile("kosten.txt", "an earlier report\r\n");
    if (c.content.empty()) {
      ASSERT_EQ(::mkfifo("delme.txt", 0600), 0);
    } else {
      WriteFile("delme.txt", c.content);
    }
    const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n");
    if (!c.content.empty()) {
      EXPECT_EQ(ReadFile("delme.txt"), c.content);
    }
  }
}

// A directory the run cannot write in is said at start-up, by its full
// name, before anything happens: not a failed write of delme.txt.
TEST(DriverEndToEnd, ADirectoryThatTakesNoFileIsNamedAtStartUp) {
  TempDir dir;
  fs::create_directory("ro");
  if (::mount("durvo-test", "ro", "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system: "
                 << std::strerror(errno);
  }
  WriteFile("ro/durvo.cfg", kValidTable);
  WriteFile("ro/mailer.log", kLogWithoutCalls);
  ASSERT_EQ(
      ::mount("durvo-test", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"),
      0);
  const RunResult run =
      RunDurvo(dir.path() / "ro", {"mailer.log"}, {.output_dir = dir.path()});
  ::umount2("ro", MNT_DETACH);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "durvo2: in das Verzeichnis " + fs::canonical(dir.path()).string() +
                "/ro laesst sich nicht schreiben (delme.txt: Dateisystem ist "
                "nur lesbar). durvo2 braucht es fuer seinen Index delme.txt "
                "und den Bericht kosten.txt; bitte in einem Verzeichnis "
                "starten, in das geschrieben werden darf.\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace durvo::testing
