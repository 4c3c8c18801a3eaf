// The command line as a user meets it: help, version, a wrong option, and
// two runs started in one directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

bool IsEmptyDirectory(const fs::path& directory) {
  return fs::directory_iterator(directory) == fs::directory_iterator();
}

// Help, version and a wrong option answer at once and leave the directory
// as they found it: no report, no index, no waiting.
TEST(CommandLineEndToEnd, AnswersWithoutTouchingAFile) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string out_begins;
    std::string err;
  };
  const std::string help_begins =
      "Aufruf: durvo2 [OPTION]... [--] LOGDATEI...\n";
  const std::string version = std::string("durvo2 ") + DURVO_VERSION + "\n";
  const Case cases[] = {
      {{"--help"}, 0, help_begins, ""},
      {{"-h", "mailer.log"}, 0, help_begins, ""},
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"-x", "mailer.log"}, 2, "",
       "durvo2: unbekannte Option '-x' (Hilfe: durvo2 --help)\n"},
      {{"--month"}, 2, "",
       "durvo2: --month braucht einen Wert (Hilfe: durvo2 --help)\n"},
      {{"--summary=yes", "mailer.log"}, 2, "",
       "durvo2: unbekannte Option '--summary=yes' (Hilfe: durvo2 --help)\n"},
      // A CSV file that is one of the run's own files would destroy it.
      {{"--csv", "./kosten.txt", "mailer.log"}, 2, "",
       "durvo2: der Bericht kosten.txt und die CSV-Datei ./kosten.txt sind "
       "dieselbe Datei; jede Datei des Laufs muss eine eigene sein.\n"},
      {{"--csv", "mailer.log", "mailer.log"}, 2, "",
       "durvo2: das Log mailer.log und die CSV-Datei mailer.log sind "
       "dieselbe Datei; jede Datei des Laufs muss eine eigene sein.\n"},
      {{"--csv"}, 2, "",
       "durvo2: --csv braucht einen Wert (Hilfe: durvo2 --help)\n"},
      // Options may follow the logs, and are checked before any of them.
      {{"mailer.log", "--help"}, 0, help_begins, ""},
      {{"a.log", "b.log", "-V"}, 0, version, ""},
      {{"mailer.log", "-x"}, 2, "",
       "durvo2: unbekannte Option '-x' (Hilfe: durvo2 --help)\n"},
      {{"--month", "Jan", "mailer.log", "--month", "Feb"}, 2, "",
       "durvo2: --month darf nur einmal stehen (Hilfe: durvo2 --help)\n"},
      {{"-", "mailer.log", "-"}, 2, "",
       "durvo2: - (die Standardeingabe) darf nur einmal als Logdatei "
       "stehen\n"},
      {{"--jahr", "1969", "mailer.log"}, 2, "",
       "durvo2: ungueltiges Jahr '1969' fuer --jahr (1970 ... 2099)\n"},
      {{"mailer.log", "--von", "31.02."}, 2, "",
       "durvo2: den 31.02. gibt es nicht (--von)\n"},
      {{"--von", "01.02.1999", "mailer.log"}, 2, "",
       "durvo2: ein Datum mit Jahr braucht --jahr (--von 01.02.1999)\n"},
      {{"--von", "15.02.", "mailer.log", "--bis", "01.02."}, 2, "",
       "durvo2: --bis 01.02. liegt vor --von 15.02.\n"},
      // An own area code no local network has would measure from nowhere.
      {{"--standort", "0999", "mailer.log"}, 2, "",
       "durvo2: unbekannte Vorwahl '0999' fuer --standort (kein Ortsnetz in "
       "Deutschland hat sie)\n"},
      {{"--standort", "0221-4711", "mailer.log"}, 2, "",
       "durvo2: ungueltige Vorwahl '0221-4711' fuer --standort (Ziffern, "
       "etwa 0221)\n"},
      {{"--standort", "00221", "mailer.log"}, 2, "",
       "durvo2: ungueltige Vorwahl '00221' fuer --standort (Ziffern, etwa "
       "0221)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    fs::create_directory("run");
    fs::create_directory("output");
    const RunResult run =
        RunDurvo(dir.path() / "run", c.arguments, {.output_dir = "output"});
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_TRUE(run.out.starts_with(c.out_begins)) << run.out;
    if (c.out_begins.empty()) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(IsEmptyDirectory(dir.path() / "run"));
  }
}

TEST(CommandLineEndToEnd, HelpNamesFilesOptionsAndExitStatuses) {
  TempDir dir;
  const RunResult run = RunDurvo(dir.path(), {"--help"});
  for (const char* part : {"durvo.cfg", "kosten.txt", "delme.txt", "--help",
                           "--version", "216", "130"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

// After "--", every argument is a log, even one named like an option that
// takes a value: the example in two halves, "-x" and "--month".
TEST(CommandLineEndToEnd, DoubleDashLetsALogLookLikeAnOption) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const std::string log = ReadFile(kExamples / "mailer.log");
  // Line 67 begins the call of 9 April.
  const std::size_t cut = log.find("+ 09 Apr 09:00:00 XEN  Mailing");
  ASSERT_NE(cut, std::string::npos);
  WriteFile("-x", log.substr(0, cut));
  WriteFile("--month", log.substr(cut));
  const RunResult run = RunDurvo(dir.path(), {"--", "-x", "--month"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(run.out, ReadFile(kExamples / "expected" / "console.txt"));
}

// The run opens delme.txt right after it has taken the directory's lock,
// so a delme.txt in a directory that had none shows that the lock is held.
// Probing the lock itself would take it for a moment, and turn the run
// away.
bool RunHoldsTheDirectory() { return fs::exists("delme.txt"); }

// The first run waits on a FIFO log, holding the directory, until the test
// feeds it: the second run starts while it is busy, however fast both are.
TEST(CommandLineEndToEnd, SecondRunInTheSameDirectoryIsTurnedAway) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  ASSERT_EQ(::mkfifo("first.fifo", 0600), 0);
  fs::copy_file(kExamples / "mailer.log", "second.log");
  WriteFile("kosten.txt", "an earlier report\r\n");
  fs::create_directory("first-out");
  fs::create_directory("second-out");
  const pid_t first = StartDurvo(dir.path(), {"first.fifo"},
                                 {.output_dir = dir.path() / "first-out"});

  // The first run holds the lock on the directory from its start, before
  // it opens the log.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!RunHoldsTheDirectory()) {
    ASSERT_LT(std::chrono::steady_clock::now(), give_up)
        << "the first run never took the directory";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const RunResult second = RunDurvo(dir.path(), {"second.log"},
                                    {.output_dir = dir.path() / "second-out"});
  EXPECT_EQ(second.exit_status, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err,
            "durvo2: Ein anderer Lauf von durvo2 arbeitet gerade in diesem "
            "Verzeichnis. Bitte warten, bis er fertig ist.\n");
  EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n");

  const std::string log = ReadFile(kExamples / "mailer.log");
  WriteFile("first.fifo", log);  // opens, writes and closes the FIFO
  const RunResult first_run = FinishDurvo(first, dir.path(),
                                          {.output_dir = dir.path() / "first-out"});
  EXPECT_EQ(first_run.exit_status, 0) << first_run.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(ReadFile("delme.txt"), "");
}

}  // namespace
}  // namespace durvo::testing
