// What the tool says on standard error, the way a new user meets it: a
// start-up failure names what was tried, where, and why; a complete run
// warns of what deserves attention; colours follow the usual conventions.
// The report and the listing keep their texts throughout.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kEarlierReport = "an earlier report\r\n";

std::string Line(std::string_view stamp, std::string_view event) {
  return "+ " + std::string(stamp) + ":00 XEN  " + std::string(event);
}

// One call from Mailing to the closing line, on 2 January 1996 at 09:15.
std::vector<std::string> Call(std::string_view number) {
  return {Line("02 Jan 09:15", "Mailing to 2:2426/1010"),
          Line("02 Jan 09:15", "Dialling " + std::string(number) + " (node)"),
          Line("02 Jan 09:15", "Connected at 28800/V.34"),
          Line("02 Jan 09:18", "Connection closed after 2:15 min")};
}

std::string Log(const std::vector<std::vector<std::string>>& calls) {
  std::string log;
  for (const auto& call : calls) {
    for (const std::string& line : call) log += line + "\r\n";
  }
  return log;
}

// A durvo.cfg of these lines, with CR LF line ends.
std::string Table(const std::vector<std::string>& lines) {
  std::string table;
  for (const std::string& line : lines) table += line + "\r\n";
  return table;
}

TEST(MessagesEndToEnd, StartUpFailuresSayWhatWhereAndWhy) {
  struct Case {
    const char* name;
    void (*prepare)();
    std::vector<std::string> arguments;
    std::string out;  // the listing's own message, unchanged
    // The line on standard error; "@" stands for the run directory.
    std::string err;
  };
  const std::string no_table_out =
      "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE vorhanden "
      "sein!\n\n";
  const std::string no_log_out =
      "\nLogdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG\n\n\n\n";
  const Case cases[] = {
      {"no log given",
       [] {},
       {},
       "\nKeine Logdatei angegeben! Aufruf z.B. DURVO2.EXE "
       "C:\\MAILER\\LOGS\\XENIA.LOG\n\n\n",
       "durvo2: keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... "
       "LOGDATEI... (Hilfe: durvo2 --help)\n"},
      {"no table",
       [] { fs::remove("durvo.cfg"); },
       {"mailer.log"},
       no_table_out,
       "durvo2: die Vorwahltabelle @/durvo.cfg laesst sich nicht lesen: "
       "Datei oder Verzeichnis nicht gefunden. Sie wird im aktuellen "
       "Verzeichnis gesucht, nicht neben dem Programm.\n"},
      {"a table that is a directory",
       [] {
         fs::remove("durvo.cfg");
         fs::create_directory("durvo.cfg");
       },
       {"mailer.log"},
       no_table_out,
       "durvo2: die Vorwahltabelle @/durvo.cfg laesst sich nicht lesen: Ist "
       "ein Verzeichnis. Sie wird im aktuellen Verzeichnis gesucht, nicht "
       "neben dem Programm.\n"},
      {"no log",
       [] {},
       {"logs/xenia.log"},
       no_log_out,
       "durvo2: die Logdatei logs/xenia.log laesst sich nicht lesen: Datei "
       "oder Verzeichnis nicht gefunden.\n"},
      {"a log that is a directory",
       [] { fs::create_directory("logs"); },
       {"logs"},
       no_log_out,
       "durvo2: die Logdatei logs laesst sich nicht lesen: Ist ein "
       "Verzeichnis.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("kosten.txt", kEarlierReport);
    c.prepare();
    fs::create_directory("output");
    const RunResult run = RunDurvo(dir.path(), c.arguments,
                                   {.output_dir = dir.path() / "output"});
    std::string err = c.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) {
      err.replace(at, 1, fs::current_path().string());
    }
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
  }
}

// One line between a Dialling line and its Connected line, and the log
// ending right after a Dialling line: two connected calls the index cannot
// take. Today's run says so, with the line of the first.
TEST(MessagesEndToEnd, DialOutsDroppedAsIncompleteAreCountedAndNamed) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  std::vector<std::string> with_line_between = Call("0221-4711");
  with_line_between.insert(with_line_between.begin() + 2,
                           Line("02 Jan 09:15", "Modem: RING"));
  std::vector<std::string> busy = Call("0221-4711");
  busy[2] = Line("02 Jan 09:15", "Busy");
  busy.pop_back();
  const std::vector<std::string> log_ends = {
      Line("02 Jan 10:00", "Mailing to 2:2426/1010"),
      Line("02 Jan 10:00", "Dialling 0221-4711 (node)")};
  // Lines 1-4, 5-9 (the Dialling line is line 6), 10-12, 13-14.
  WriteFile("mailer.log",
            Log({Call("0221-4711"), with_line_between, busy, log_ends}));

  const RunResult run = RunDurvo(dir.path(), {"--summary", "mailer.log"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err,
            "durvo2: Warnung: 2 Anwahlen mit Verbindung sind im Log "
            "unvollstaendig und wurden nicht berechnet; die erste steht in "
            "Zeile 6 von mailer.log.\n");
  EXPECT_NE(run.out.find("Anwahlen im Log                  Anzahl\n"
                         "Anwahlen                               4\n"
                         "mit Verbindung                         1\n"
                         "ohne Verbindung                        1\n"
                         "unvollstaendig, uebergangen            2\n"),
            std::string::npos)
      << run.out;
  // The report is the tool's as ever: the one call the index has.
  const std::string report = ReadFile("kosten.txt");
  EXPECT_NE(report.find("Die Gesamtkosten betragen --->  0.24 DM"),
            std::string::npos);
}

TEST(MessagesEndToEnd, WarningsOfACompleteRun) {
  struct Case {
    const char* name;
    std::string log;
    std::string err;
  };
  std::vector<std::vector<std::string>> missing;
  for (int code = 0; code < 12; ++code) {
    missing.push_back(Call("09" + std::to_string(10 + code) + "-4711"));
  }
  missing.push_back(Call("0221-4711"));
  const Case cases[] = {
      {"no mailer log at all",
       "# Network services, Internet style\r\nftp 21/tcp\r\nssh 22/tcp\r\n",
       "durvo2: Warnung: mailer.log enthaelt keine einzige Anwahl mit "
       "Verbindung (0 Anwahlen gelesen). Ist das das Log eines Mailers?\n"},
      {"twelve area codes missing from durvo.cfg", Log(missing),
       "durvo2: Warnung: 12 Anrufe wurden nicht berechnet, weil die Vorwahl "
       "in durvo.cfg fehlt: 0910, 0911 (339 km von 0221, wohl FERN), 0912, "
       "0913, 0914, 0915, 0916, 0917, 0918, 0919 und 2 weitere.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    WriteFile("mailer.log", c.log);
    const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, c.err);

    // -q silences warnings, and nothing else changes.
    const std::string report = ReadFile("kosten.txt");
    const RunResult quiet = RunDurvo(dir.path(), {"-q", "mailer.log"});
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, run.out);
    EXPECT_EQ(ReadFile("kosten.txt"), report);
  }
}

// A line of durvo.cfg with more than its area code matches no call, as
// ever; the warnings name it beside the code said to be missing, which the
// table plainly seems to hold. Free text in front of CITY is no such line.
TEST(MessagesEndToEnd, LinesOfTheTableThatMatchNothingAreNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> table;
    std::string err;
  };
  const std::string missing =
      "durvo2: Warnung: 1 Anruf wurde nicht berechnet, weil die Vorwahl in "
      "durvo.cfg fehlt: 0221.\n";
  const std::string only_the_code =
      " Eine Zeile der Tabelle enthaelt nur die Vorwahl, ohne Leerzeichen "
      "davor oder dahinter.";
  const Case cases[] = {
      {"text after the code",
       {"Vorwahlen fuer durvo2, Standort Koeln", "CITY", "0221 Koeln", "R50",
        "R200", "FERN", "ENDE"},
       "durvo2: Warnung: Zeile 3 von durvo.cfg passt so auf keine Vorwahl: "
       "nach 0221 steht noch Text." +
           only_the_code + "\n" + missing},
      {"a tab, blanks, a keyword in lower case",
       {"CITY", "0221\t", "R50", "0228  ", " 02203", "R200", "fern", "FERN",
        "ENDE", "0711 nach ENDE"},
       "durvo2: Warnung: 4 Zeilen von durvo.cfg passen so auf keine Vorwahl: "
       "Zeile 2 (nach 0221 steht ein Tabulator), Zeile 4 (nach 0228 stehen "
       "Leerzeichen), Zeile 5 (vor 02203 steht ein Leerzeichen), Zeile 7 "
       "(fern statt FERN)." +
           only_the_code +
           " Bei CITY, R50, R200, FERN und ENDE zaehlt Gross- und "
           "Kleinschreibung.\n" +
           missing},
      {"more than five",
       {"CITY", "0221 ", "0222 ", "0223 ", "0224 ", "0225 ", "0226 ", "0227 ",
        "R50", "R200", "FERN", "ENDE"},
       "durvo2: Warnung: 7 Zeilen von durvo.cfg passen so auf keine Vorwahl: "
       "Zeile 2 (nach 0221 steht ein Leerzeichen), Zeile 3 (nach 0222 steht "
       "ein Leerzeichen), Zeile 4 (nach 0223 steht ein Leerzeichen), Zeile 5 "
       "(nach 0224 steht ein Leerzeichen), Zeile 6 (nach 0225 steht ein "
       "Leerzeichen) und 2 weitere." +
           only_the_code + "\n" + missing},
      {"free text in front of CITY",
       {"Vorwahlen fuer durvo2 ", "city Koeln", "CITY", "0221", "R50", "R200",
        "FERN", "ENDE"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", Table(c.table));
    WriteFile("mailer.log", Log({Call("0221-4711")}));
    const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, c.err);
    // -q silences them as every warning, and nothing else changes.
    const std::string report = ReadFile("kosten.txt");
    const RunResult quiet = RunDurvo(dir.path(), {"-q", "mailer.log"});
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, run.out);
    EXPECT_EQ(ReadFile("kosten.txt"), report);
  }
}

// A table whose keyword is written in another case, or with more in its
// line, lacks that keyword; the listing says so in its own words, and
// standard error adds which line nearly is it. Quiet or not: it is part of
// the error.
TEST(MessagesEndToEnd, AKeywordThatNearlyIsOneIsNamed) {
  struct Case {
    std::vector<std::string> table;
    std::string message;  // the listing's, unchanged
    std::string hint;
  };
  const std::string needed =
      " Noetig sind die Zeilen CITY, R50, R200, FERN und ENDE in dieser "
      "Reihenfolge, jede allein in ihrer Zeile.";
  const Case cases[] = {
      {{"Vorwahlen", "city", "0221", "R50", "R200", "FERN", "ENDE"},
       "Fehler in der Datei durvo.cfg: die Zeile \"CITY\" fehlt." + needed,
       "durvo2: Hinweis: Zeile 2 von durvo.cfg ist nicht die Zeile \"CITY\": "
       "city statt CITY. Bei CITY, R50, R200, FERN und ENDE zaehlt Gross- und "
       "Kleinschreibung.\n"},
      {{"CITY", "0221", "R50", "R200", "FERN", "ENDE\t"},
       "Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" fehlt die "
       "Zeile \"ENDE\"." +
           needed,
       "durvo2: Hinweis: Zeile 6 von durvo.cfg ist nicht die Zeile \"ENDE\": "
       "nach ENDE steht ein Tabulator.\n"},
      {{"CITY", "0221", "R50", "R200", "FERN", "089", "0711"},
       "Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" fehlt die "
       "Zeile \"ENDE\"." +
           needed,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    WriteFile("durvo.cfg", Table(c.table));
    WriteFile("mailer.log", Log({Call("0221-4711")}));
    WriteFile("kosten.txt", kEarlierReport);
    for (const char* quiet : {"", "-q"}) {
      std::vector<std::string> arguments = {"mailer.log"};
      if (*quiet != '\0') arguments.insert(arguments.begin(), quiet);
      const RunResult run = RunDurvo(dir.path(), arguments);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.out, "\n" + c.message + "\n\n");
      EXPECT_EQ(run.err, "durvo2: " + c.message + "\n" + c.hint);
      EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    }
  }
}

// Some editors begin a UTF-8 file with a byte order mark; before CITY on
// the first line it made the table lack its first keyword. The run is the
// one without it, byte for byte.
TEST(MessagesEndToEnd, AByteOrderMarkBeforeTheTableIsReadPast) {
  const std::string table =
      CrLf({"CITY", "0221", "R50", "R200", "0211", "FERN", "ENDE"});
  TempDir dir;
  WriteFile("mailer.log", Log({Call("0221-4711"), Call("0211-4711")}));
  WriteFile("durvo.cfg", table);
  const RunResult plain = RunDurvo(dir.path(), {"mailer.log"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  const std::string report = ReadFile("kosten.txt");
  WriteFile("durvo.cfg", "\xEF\xBB\xBF" + table);
  const RunResult marked = RunDurvo(dir.path(), {"mailer.log"});
  EXPECT_EQ(marked.exit_status, 0) << marked.err;
  EXPECT_EQ(marked.err, "");
  EXPECT_EQ(marked.out, plain.out);
  EXPECT_EQ(ReadFile("kosten.txt"), report);
}

TEST(MessagesEndToEnd, QuietKeepsErrors) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const RunResult run = RunDurvo(dir.path(), {"--quiet", "nosuch.log"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "durvo2: die Logdatei nosuch.log laesst sich nicht lesen: Datei "
            "oder Verzeichnis nicht gefunden.\n");
}

// A new user's first question: where must durvo.cfg be? Not beside the
// program: in the directory the tool is run from, which --help names.
TEST(MessagesEndToEnd, HelpNamesTheDirectoryOfTheTable) {
  TempDir dir;
  const RunResult run = RunDurvo(dir.path(), {"--help"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.out.find("Dateien im aktuellen Verzeichnis, jetzt " +
                         fs::current_path().string() + "\n"),
            std::string::npos)
      << run.out;
  for (const char* option : {"--color=WANN", "--quiet", "NO_COLOR"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// --help follows the rule of every own word: umlauts where the locale's
// character set is UTF-8, their ASCII forms elsewhere. The directory it
// names is a name, which keeps its bytes in both.
TEST(MessagesEndToEnd, HelpWritesItsWordsAsEveryOtherMessage) {
  TempDir dir;
  const fs::path here = dir.path() / "Jürgen";
  fs::create_directory(here);
  const std::string named = "Dateien im aktuellen Verzeichnis, jetzt " +
                            fs::canonical(here).string() + "\n";
  const struct {
    const char* locale;
    std::vector<std::string> words;
    std::vector<std::string> not_there;
  } cases[] = {
      {"LC_ALL=C",
       {"Rueckgabewert", "zwei Durchlaeufen", "Tarif fuer alle", "ausser mit"},
       {"ü", "ä", "ß"}},
      {"LC_ALL=C.UTF-8",
       {"Rückgabewert", "zwei Durchläufen", "Tarif für alle", "außer mit",
        "unvollständig"},
       {"Rueckgabewert", "fuer ", "laesst", "vollstaendig"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const RunResult run =
        RunDurvo(here, {"--help"},
                 {.output_dir = dir.path(), .environment = {c.locale}});
    EXPECT_EQ(run.exit_status, 0);
    const std::size_t at = run.out.find(named);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string words =
        run.out.substr(0, at) + run.out.substr(at + named.size());
    for (const std::string& word : c.words) {
      EXPECT_NE(words.find(word), std::string::npos) << word;
    }
    for (const std::string& word : c.not_there) {
      EXPECT_EQ(words.find(word), std::string::npos) << word;
    }
  }
}

// --color into a file or a pipe: only "always" brings colours, and even
// then the screen is not cleared.
TEST(MessagesEndToEnd, ColourIntoAFileOnlyWhenAskedFor) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const std::string plain = ReadFile(kExamples / "expected" / "console.txt");
  for (const char* choice : {"--color=auto", "--color=never"}) {
    SCOPED_TRACE(choice);
    const RunResult run = RunDurvo(dir.path(), {"-q", choice, "mailer.log"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, plain);
  }
  const RunResult coloured =
      RunDurvo(dir.path(), {"-q", "--color", "always", "mailer.log"});
  EXPECT_EQ(coloured.exit_status, 0);
  EXPECT_NE(coloured.out.find("\x1b[35m+ 02 Jan 09:15:00 XEN  Mailing"),
            std::string::npos);
  EXPECT_EQ(coloured.out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));

  const RunResult bad = RunDurvo(dir.path(), {"--color=sometimes", "x.log"});
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_EQ(bad.err,
            "durvo2: ungueltiger Wert 'sometimes' fuer --color (auto, always "
            "oder never)\n");
}

// A run on a pseudo-terminal with the given environment and options, its
// standard input closed so that it does not wait for Enter. Returns what
// the terminal showed.
std::string OnTerminal(const std::vector<std::string>& environment,
                       const std::vector<std::string>& options) {
  int terminal = -1;
  const std::string log = (kExamples / "mailer.log").string();
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    DefaultSignalsForChild();
    ::unsetenv("NO_COLOR");
    ::setenv("TERM", "xterm", 1);
    for (const std::string& variable : environment) {
      const std::size_t equals = variable.find('=');
      ::setenv(variable.substr(0, equals).c_str(),
               variable.substr(equals + 1).c_str(), 1);
    }
    ::close(STDIN_FILENO);  // nobody to press Enter
    std::vector<const char*> argv = {DURVO2_BINARY};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(log.c_str());
    argv.push_back(nullptr);
    ::execv(DURVO2_BINARY, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  std::string screen;
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // the run has closed the terminal
    screen.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(terminal);
  ::waitpid(pid, nullptr, 0);
  return screen;
}

TEST(MessagesEndToEnd, ColourConventionsOnATerminal) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> options;
    bool colours;
  } cases[] = {
      {"auto", {}, {}, true},
      {"NO_COLOR set", {"NO_COLOR=1"}, {}, false},
      {"NO_COLOR empty", {"NO_COLOR="}, {}, true},
      {"a dumb terminal", {"TERM=dumb"}, {}, false},
      {"--color=never", {}, {"--color=never"}, false},
      {"--color=always beats NO_COLOR",
       {"NO_COLOR=1"},
       {"--color=always"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string screen = OnTerminal(c.environment, c.options);
    ASSERT_NE(screen.find("Die Gesamtkosten betragen"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("\x1b[") != std::string::npos, c.colours) << screen;
    EXPECT_EQ(screen.find("\x1b[2J") != std::string::npos, c.colours);
    if (!c.colours) {
      // The move to column 9 still overwrites the weekday, as on a
      // coloured screen.
      EXPECT_NE(screen.find("Donnerst Dauer    72 sec  Kosten 1.08 DM"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace durvo::testing
