// --sqlite: the database as the programs its users query it with read it
// (Debian's sqlite3 shell, and Python's sqlite3 in
// tests/sqlite/check_database.py), held against the same run's CSV, JSON
// document and report; written like the other outputs, under a temporary
// name, through a directory of the run's own that no run leaves behind,
// and replacing only a database of the tool's.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "output/sqlite_export.h"
#include "platform/database.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const fs::path kChecker = DURVO_SQLITE_CHECKER;
const std::string kYearLog = DURVO_YEAR_LOG;

// Standard output of a command run by the shell, standard input closed.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen((command + " </dev/null").c_str(), "r")) {
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) {
      output.append(block, got);
    }
    ::pclose(pipe);
  }
  return output;
}

// The report's total, as it prints it.
std::string ReportTotal() {
  std::smatch match;
  const std::string report = ReadFile("kosten.txt");
  if (!std::regex_search(report, match,
                         std::regex("Die Gesamtkosten betragen --->\\s+"
                                    "([0-9.]+) DM"))) {
    return "no total";
  }
  return match[1];
}

class SqliteEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Database::BuiltIn()) GTEST_SKIP() << "built without SQLite";
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    // The example's calls under other bytes: a log of the same content as
    // another of the run is counted once.
    std::string copy = ReadFile(kExamples / "mailer.log");
    copy.replace(copy.rfind("v1.4 stopped"), 4, "v1.5");
    WriteFile("copy.log", copy);
    fs::create_directory("tmp");
  }
  RunOptions InOwnTemporaryDirectory() const {
    return {.environment = {"TMPDIR=" + (dir_.path() / "tmp").string()}};
  }
  RunResult Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"-q"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunDurvo(dir_.path(), all, InOwnTemporaryDirectory());
  }

  TempDir dir_;
};

TEST_F(SqliteEndToEnd, TheDatabaseAgreesWithTheCsvTheJsonAndTheReport) {
  const auto python = DebianPython();
  const std::optional<fs::path> shell = FindOnPath("sqlite3");
  if (!python || !shell) GTEST_SKIP() << "no python3 or sqlite3 to read it";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  std::vector<Case> cases = {
      {"the example", {"mailer.log"}},
      {"two logs of their own years",
       {"--jahr", "1995", "mailer.log", "--jahr", "1997", "copy.log"}},
      {"a month", {"--month", "Jun", "mailer.log"}},
      {"no call charged", {"--month", "Nov", "mailer.log"}},
  };
  if (!kYearLog.empty()) {
    cases.push_back({"a whole year", {"--jahr", "1996", kYearLog}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case a database of its own: a database given again is added to.
    fs::remove("out.db");
    std::vector<std::string> arguments = {"--sqlite", "out.db", "--csv",
                                          "out.csv", "--json", "out.json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = Run(arguments);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty("tmp"));
    const std::string checked =
        Output(python->string() + " " + kChecker.string() +
               " out.db out.csv out.json kosten.txt 2>&1; echo status=$?");
    EXPECT_EQ(checked, "status=0\n");
    // The shell's figures, as a user's query prints them.
    EXPECT_EQ(Output(shell->string() +
                     " -readonly out.db \"SELECT printf('%.2f', kosten_dm) "
                     "FROM gesamt\""),
              ReportTotal() + "\n");
    const std::string csv = ReadFile("out.csv");
    const std::string csv_rows =
        std::to_string(std::count(csv.begin(), csv.end(), '\n') - 1);
    EXPECT_EQ(Output(shell->string() +
                     " -readonly out.db \"SELECT COUNT(*) FROM anrufe\""),
              csv_rows + "\n");
  }
}

// Two runs on the same logs give the same bytes: a database is compared,
// copied and kept like the other outputs.
TEST_F(SqliteEndToEnd, TheSameLogsGiveTheSameBytes) {
  ASSERT_EQ(Run({"--sqlite", "first.db", "mailer.log"}).exit_status, 0);
  ASSERT_EQ(Run({"--sqlite", "second.db", "mailer.log"}).exit_status, 0);
  const std::string first = ReadFile("first.db");
  EXPECT_TRUE(SqliteExport::Recognises({first, {}}));
  EXPECT_EQ(first, ReadFile("second.db"));
}

// A database the tool wrote is added to, an empty file is made one; any
// other file, and a database of another layout, stays as it was and the
// run is refused with the reason.
TEST_F(SqliteEndToEnd, OnlyADatabaseOfTheToolsOwnLayoutIsWrittenTo) {
  const std::optional<fs::path> shell = FindOnPath("sqlite3");
  ASSERT_EQ(Run({"--sqlite", "own.db", "--month", "Jan", "copy.log"})
                .exit_status,
            0);
  const std::string own = ReadFile("own.db");
  // SQLite's header with another application's id, and one of the tool's
  // with another layout's version (the user_version at offset 60).
  std::string foreign = own;
  foreign[68] = 'x';
  std::string other_layout = own;
  other_layout[63] = 2;
  const std::string not_ours =
      "durvo2: die Datenbank out.db ist nicht von durvo2 geschrieben und "
      "wird nicht ersetzt. Bitte einen anderen Namen angeben oder die Datei "
      "selbst entfernen.\n";
  struct Case {
    const char* name;
    std::string earlier;
    int exit_status;
    std::string err;
  };
  const Case cases[] = {
      {"a database of the tool's", own, 0, ""},
      {"an empty file", "", 0, ""},
      {"a text", "Notizen\n", 2, not_ours},
      {"another application's database", foreign, 2, not_ours},
      {"another layout", other_layout, 2,
       "durvo2: die Datenbank out.db hat den Aufbau 2; diese Ausgabe von "
       "durvo2 schreibt den Aufbau 1 und laesst sie, wie sie ist. Bitte "
       "einen anderen Namen angeben.\n"},
      // Its header whole, its pages cut off.
      {"a database cut short", own.substr(0, 6000), 2,
       "durvo2: die Datenbank out.db laesst sich nicht lesen (beschaedigt?) "
       "und bleibt, wie sie ist. Bitte einen anderen Namen angeben.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("out.db", c.earlier);
    const RunResult run = Run({"--sqlite", "out.db", "--month", "Jun",
                               "mailer.log"});
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.exit_status != 0) {
      EXPECT_EQ(ReadFile("out.db"), c.earlier);
      continue;
    }
    EXPECT_TRUE(SqliteExport::Recognises({ReadFile("out.db"), {}}));
    if (shell) {
      // January's calls of the earlier database stay beside June's.
      EXPECT_EQ(Output(shell->string() +
                       " -readonly out.db \"SELECT group_concat(DISTINCT "
                       "substr(datum, 6, 2)) FROM anrufe\""),
                c.earlier.empty() ? "06\n" : "01,06\n");
    }
  }
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty("tmp"));
}

// A database given again is added to: the logs it holds (by their
// content, whatever their names) are named and left out, the others'
// calls go in, and the views cover them all; a run with nothing new leaves
// its bytes as they were.
TEST_F(SqliteEndToEnd, ADatabaseIsKeptBetweenRuns) {
  const std::optional<fs::path> shell = FindOnPath("sqlite3");
  if (!shell) GTEST_SKIP() << "no sqlite3 to read it";
  // A second log: the example's calls a year on.
  std::string next = ReadFile("mailer.log");
  for (std::size_t at = next.find(" Jun "); at != std::string::npos;
       at = next.find(" Jun ", at + 1)) {
    next.replace(at, 5, " Jul ");
  }
  WriteFile("next.log", next);
  fs::copy_file("mailer.log", "again.log");
  const auto total = [&] {
    return Output(shell->string() +
                  " -readonly kept.db \"SELECT printf('%d %.2f', anrufe, "
                  "kosten_dm) FROM gesamt\"");
  };

  ASSERT_EQ(Run({"--sqlite", "kept.db", "mailer.log"}).exit_status, 0);
  const std::string first_total = total();

  // mailer.log again, under another name, beside a new log.
  // Without -q, which silences the line as it does the warnings.
  const RunResult second =
      RunDurvo(dir_.path(), {"--sqlite", "kept.db", "again.log", "next.log"},
               InOwnTemporaryDirectory());
  ASSERT_EQ(second.exit_status, 0) << second.err;
  EXPECT_NE(second.err.find("durvo2: again.log steht schon in der Datenbank; "
                            "seine Anrufe werden dort nicht noch einmal "
                            "eingetragen.\n"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.err.find("next.log steht schon"), std::string::npos);
  // The report is this run's: both logs.
  const std::string report_total = ReportTotal();
  // The database holds the two logs once each: what a run over mailer.log
  // and next.log together reports.
  ASSERT_EQ(Run({"--sqlite", "both.db", "mailer.log", "next.log"}).exit_status,
            0);
  EXPECT_EQ(ReportTotal(), report_total);
  EXPECT_EQ(total(), Output(shell->string() +
                            " -readonly both.db \"SELECT printf('%d %.2f', "
                            "anrufe, kosten_dm) FROM gesamt\""));
  EXPECT_NE(total(), first_total);
  EXPECT_EQ(Output(shell->string() +
                   " -readonly kept.db \"SELECT group_concat(name) FROM "
                   "logs\""),
            "mailer.log,next.log\n");

  // Nothing new: the database keeps its bytes.
  const std::string kept = ReadFile("kept.db");
  const RunResult third = Run({"--sqlite", "kept.db", "next.log", "mailer.log"});
  ASSERT_EQ(third.exit_status, 0) << third.err;
  EXPECT_TRUE(ReadFile("kept.db") == kept) << "the database was written";
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty("tmp"));
}

// "-": the database's bytes on standard output, for a script that keeps
// them where it likes; the same bytes as in a file.
TEST_F(SqliteEndToEnd, StandardOutputTakesTheWholeDatabase) {
  RunOptions options = InOwnTemporaryDirectory();
  options.stdout_path = dir_.path() / "piped.db";
  const RunResult run =
      RunDurvo(dir_.path(), {"-q", "--sqlite", "-", "mailer.log"}, options);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  ASSERT_EQ(Run({"--sqlite", "file.db", "mailer.log"}).exit_status, 0);
  EXPECT_EQ(ReadFile("piped.db"), ReadFile("file.db"));
  EXPECT_TRUE(fs::is_empty("tmp"));
}

// SQLite's file is made under TMPDIR. Where that disk runs full, the run
// fails with 216, names the database, and leaves neither a database nor
// anything in TMPDIR; an earlier database stays as it was.
TEST_F(SqliteEndToEnd, AFullTemporaryDiskIsAFailureNeverACutDatabase) {
  ASSERT_EQ(Run({"--sqlite", "out.db", "--month", "Jun", "mailer.log"})
                .exit_status,
            0);
  const std::string earlier = ReadFile("out.db");
  const fs::path tmp = dir_.path() / "tmp";
  if (::mount("durvo-test", tmp.c_str(), "tmpfs", 0, "size=4k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system: "
                 << std::strerror(errno);
  }
  const std::vector<std::string> logs = {
      kYearLog.empty() ? std::string("mailer.log") : kYearLog};
  int failed = 0;
  for (const std::size_t kb : {4, 8, 16, 32, 64, 128, 256, 1024, 8192}) {
    SCOPED_TRACE(std::to_string(kb) + " KB in TMPDIR");
    const std::string size = "size=" + std::to_string(kb) + "k";
    ASSERT_EQ(::mount("durvo-test", tmp.c_str(), "tmpfs", MS_REMOUNT,
                      size.c_str()),
              0);
    std::vector<std::string> arguments = {"--sqlite", "out.db"};
    arguments.insert(arguments.end(), logs.begin(), logs.end());
    const RunResult run = Run(arguments);
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(tmp));
    if (run.exit_status == 0) {
      EXPECT_TRUE(SqliteExport::Recognises({ReadFile("out.db"), {}}));
      WriteFile("out.db", earlier);
      continue;
    }
    ++failed;
    EXPECT_EQ(run.exit_status, 216) << run.err;
    EXPECT_TRUE(run.err.starts_with(
        "durvo2: Ein-/Ausgabefehler bei Datei out.db (ihr Arbeitsordner im "
        "Ordner fuer temporaere Dateien: " +
        tmp.string() + "/sqlite.durvo2-"))
        << run.err;
    EXPECT_TRUE(run.err.ends_with("durvo2: Laufzeitfehler 216\n")) << run.err;
    EXPECT_EQ(ReadFile("out.db"), earlier);
  }
  ::umount2(tmp.c_str(), MNT_DETACH);
  // The smallest disks are too small for any database, the largest hold
  // it: both ways were taken.
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, 9);
}

}  // namespace
}  // namespace durvo::testing
