// durvo2 --zonen: a draft of durvo.cfg from the caller's own area code, as
// a new user writes it for the first run, and that run read with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

std::vector<std::string> FilesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The draft of the example's own code, from its log, is a durvo.cfg the
// run takes as it is: the example's calls charged as a table written by
// hand with the same zones charges them, byte for byte, and no line of the
// draft is one the tool warns of. The draft of every code gives the same.
TEST(ZoneDraftEndToEnd, TheDraftIsATableTheRunReads) {
  TempDir dir;
  fs::create_directory("run");
  fs::create_directory("out");
  fs::copy_file(kExamples / "mailer.log", "run/mailer.log");
  const RunOptions elsewhere = {.output_dir = dir.path() / "out"};
  const RunResult from_log = RunDurvo(
      dir.path() / "run", {"--zonen", "0221", "mailer.log"}, elsewhere);
  ASSERT_EQ(from_log.exit_status, 0) << from_log.err;
  EXPECT_EQ(from_log.err, "");
  // Nothing of a run: no index, no report, no lock.
  EXPECT_EQ(FilesIn("run"), std::vector<std::string>{"mailer.log"});
  const RunResult every =
      RunDurvo(dir.path() / "run", {"--zonen", "221"}, elsewhere);
  ASSERT_EQ(every.exit_status, 0) << every.err;
  EXPECT_EQ(FilesIn("run"), std::vector<std::string>{"mailer.log"});

  // The example's connected calls: Koeln, Bonn, Bruehl and Duesseldorf
  // within 50 km; Berlin, Oldenburg and Muenchen beyond 200 km. 02214711
  // (no '-') is no network's, and stays missing.
  WriteFile("run/durvo.cfg",
            CrLf({"Von Hand", "CITY", "0221", "R50", "0211", "02232", "0228",
                  "R200", "FERN", "030", "0441", "089", "ENDE"}));
  const RunResult by_hand =
      RunDurvo(dir.path() / "run", {"--color=never", "mailer.log"}, elsewhere);
  ASSERT_EQ(by_hand.exit_status, 0) << by_hand.err;
  const std::string report = ReadFile("run/kosten.txt");
  for (const RunResult* draft : {&from_log, &every}) {
    WriteFile("run/durvo.cfg", draft->out);
    const RunResult run = RunDurvo(dir.path() / "run",
                                   {"--color=never", "mailer.log"}, elsewhere);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("run/kosten.txt"), report);
    EXPECT_EQ(run.out, by_hand.out);
    EXPECT_EQ(run.err, by_hand.err);
  }
  EXPECT_NE(from_log.out.find("\nENDE\n"), std::string::npos);
  EXPECT_NE(from_log.out.find("\nunbekannt 02214711 1 Anruf\n"),
            std::string::npos);
  EXPECT_NE(every.out.find("\npruefen 0201 53,0 km R200\n"), std::string::npos);
}

// Logs given by name, on standard input, or several: the codes they dial,
// the same draft however they come.
TEST(ZoneDraftEndToEnd, TheLogsCodesHoweverTheLogsCome) {
  TempDir dir;
  const std::string log = ReadFile(kExamples / "mailer.log");
  const std::size_t cut = log.find("+ 09 Apr 09:00:00 XEN  Mailing");
  ASSERT_NE(cut, std::string::npos);
  WriteFile("mailer.log", log);
  WriteFile("first.log", log.substr(0, cut));
  WriteFile("second.log", log.substr(cut));
  const RunResult plain =
      RunDurvo(dir.path(), {"--zonen", "0221", "mailer.log"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  const RunResult piped = RunDurvo(dir.path(), {"--zonen", "0221", "-"},
                                   {.stdin_path = "mailer.log"});
  EXPECT_EQ(piped.exit_status, 0) << piped.err;
  EXPECT_EQ(piped.out, plain.out);
  const RunResult halves =
      RunDurvo(dir.path(), {"first.log", "--zonen", "0221", "second.log"});
  EXPECT_EQ(halves.exit_status, 0) << halves.err;
  EXPECT_EQ(halves.out, plain.out);
}

// What cannot give a draft says why, and leaves the directory as it was.
TEST(ZoneDraftEndToEnd, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string err;
  };
  const Case cases[] = {
      {{"--zonen", "0999"},
       2,
       "durvo2: die Vorwahl 0999 steht in keinem Ortsnetz der Tabelle "
       "(Bundesnetzagentur, Stand 16.07.2024); --zonen braucht die eigene "
       "Vorwahl, etwa 0221\n"},
      {{"--zonen", "Koeln"},
       2,
       "durvo2: ungueltige Vorwahl 'Koeln' fuer --zonen (die eigene Vorwahl, "
       "etwa 0221)\n"},
      {{"--zonen"},
       2,
       "durvo2: --zonen braucht einen Wert (Hilfe: durvo2 --help)\n"},
      {{"--zonen", "0221", "fehlt.log"},
       1,
       "durvo2: die Logdatei fehlt.log laesst sich nicht lesen: Datei oder "
       "Verzeichnis nicht gefunden.\n"},
      // Standard input closed at start is no log.
      {{"--zonen", "0221", "-"},
       1,
       "durvo2: die Standardeingabe laesst sich nicht als Logdatei lesen: "
       "Beim Start geschlossen.\n"},
  };
  TempDir dir;
  fs::create_directory("run");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult run =
        RunDurvo(dir.path() / "run", c.arguments, {.output_dir = dir.path()});
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(FilesIn("run").empty());
  }
}

}  // namespace
}  // namespace durvo::testing
