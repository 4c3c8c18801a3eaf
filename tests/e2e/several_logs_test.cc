// Several logs in one run: charged in the order given, into one report and
// one total, as if their calls stood in one log, yet each log scanned on
// its own. Standard input ("-") is a log like the others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/bundled_example.h"
#include "support/report_pieces.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kEarlierReport = "an earlier report\r\n";
const std::string kTable =
    CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});

// The CSV of a run on the whole example, as the reference.
std::string CsvOfTheWholeExample() {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const RunResult run =
      RunDurvo(dir.path(), {"--csv", "out.csv", "mailer.log"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  return ReadFile("out.csv");
}

TEST(SeveralLogsEndToEnd, ExampleCutInTwoGivesTheOneLogOutputs) {
  const std::string whole_csv = CsvOfTheWholeExample();
  ASSERT_FALSE(whole_csv.empty());
  const ExampleHalves halves = CutExample();
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* stdin_file;  // nullptr: standard input closed
  } cases[] = {
      {"two files", {"--csv", "out.csv", "first.log", "second.log"}, nullptr},
      {"an option between the logs",
       {"first.log", "--csv", "out.csv", "second.log"},
       nullptr},
      {"an option after the logs",
       {"first.log", "second.log", "--csv=out.csv"},
       nullptr},
      {"the second half from standard input",
       {"--csv", "out.csv", "first.log", "-"},
       "second.log"},
      {"the first half from standard input",
       {"-", "second.log", "--csv", "out.csv"},
       "first.log"},
      {"after --",
       {"--csv", "out.csv", "--", "first.log", "second.log"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    WriteFile("first.log", halves.first);
    WriteFile("second.log", halves.second);
    RunOptions options;
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = RunDurvo(dir.path(), c.arguments, options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // Both halves hold connected calls: each its dates that run backwards
    // (the example's lines 27 and 39 in the first, 121 in the second), and
    // the warning of the whole example's missing area codes.
    const auto named = [&](const char* log) {
      return c.stdin_file != nullptr && std::string(c.stdin_file) == log
                 ? std::string("der Standardeingabe")
                 : std::string(log);
    };
    EXPECT_EQ(run.err,
              "durvo2: Warnung: in " + named("first.log") +
                  " liegt das Datum von 2 Anrufen vor dem des Anrufs davor "
                  "(Zeilen 27, 39); das Jahr wurde dort nicht "
                  "weitergezaehlt.\n"
                  "durvo2: Warnung: in " +
                  named("second.log") +
                  " liegt das Datum von 1 Anruf vor dem des Anrufs davor "
                  "(Zeile 55); das Jahr wurde dort nicht weitergezaehlt.\n"
                  "durvo2: Warnung: 2 Anrufe wurden nicht berechnet, weil die "
                  "Vorwahl in durvo.cfg fehlt: 02214711, 0441 (256 km von 0221, "
                  "wohl FERN).\n");
    EXPECT_EQ(ReadFile("kosten.txt"),
              ReadFile(kExamples / "expected" / "kosten.txt"));
    EXPECT_EQ(run.out, ReadFile(kExamples / "expected" / "console.txt"));
    EXPECT_EQ(ReadFile("out.csv"), whole_csv);
    EXPECT_EQ(fs::file_size("delme.txt"), 0u);
  }
}

// The summary's account of the dial-outs covers every log.
TEST(SeveralLogsEndToEnd, SummaryOfTwoHalvesIsThatOfTheWhole) {
  const ExampleHalves halves = CutExample();
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  WriteFile("first.log", halves.first);
  WriteFile("second.log", halves.second);
  const RunResult whole = RunDurvo(dir.path(), {"--summary", "mailer.log"});
  ASSERT_EQ(whole.exit_status, 0) << whole.err;
  ASSERT_NE(whole.out.find("Anwahlen                              31\n"),
            std::string::npos)
      << whole.out;
  const RunResult halved =
      RunDurvo(dir.path(), {"first.log", "second.log", "--summary"});
  EXPECT_EQ(halved.exit_status, 0) << halved.err;
  // Only the days each log's calls were counted with are each log's own.
  const auto without_log_days = [](std::string out, std::string_view days) {
    const std::size_t at = out.find(days);
    EXPECT_NE(at, std::string::npos) << out;
    if (at != std::string::npos) out.erase(at, days.size());
    return out;
  };
  EXPECT_EQ(without_log_days(halved.out,
                             "Logs\nfirst.log: 02.01.1996 bis 08.04.1996\n"
                             "second.log: 09.04.1996 bis 03.07.1996\n"),
            without_log_days(whole.out,
                             "Log\nmailer.log: 02.01.1996 bis 03.07.1996\n"));
}

// A log that can be read once only, a FIFO here, is opened by the start-up
// check and read from that same opening later, after the logs before it:
// opening it again would wait for a writer that has gone.
TEST(SeveralLogsEndToEnd, AFifoAfterAFileIsReadFromItsFirstOpening) {
  const ExampleHalves halves = CutExample();
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  WriteFile("first.log", halves.first);
  ASSERT_EQ(::mkfifo("second.fifo", 0600), 0);
  fs::create_directory("output");
  const RunOptions options{.output_dir = dir.path() / "output"};
  const pid_t run =
      StartDurvo(dir.path(), {"first.log", "second.fifo"}, options);
  // Written once the run has opened it for reading; a run that never does
  // fails the test instead of hanging it.
  int fifo = -1;
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((fifo = ::open("second.fifo", O_WRONLY | O_NONBLOCK)) < 0 &&
         errno == ENXIO && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(fifo, 0) << "the run never opened the FIFO";
  if (fifo >= 0) {
    ::fcntl(fifo, F_SETFL, 0);
    EXPECT_EQ(::write(fifo, halves.second.data(), halves.second.size()),
              static_cast<ssize_t>(halves.second.size()));
    ::close(fifo);
  }
  const RunResult result = FinishDurvo(run, dir.path(), options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

// Every log is checked before the report is touched: a missing second log
// leaves an earlier report as it was, even though the first could be read.
TEST(SeveralLogsEndToEnd, AnUnreadableLogStopsTheRunBeforeTheReport) {
  const std::string not_found = "Datei oder Verzeichnis nicht gefunden";
  const std::string listing =
      "\nLogdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG\n\n\n"
      "\n";  // the closing steps' empty line
  const struct {
    std::vector<std::string> arguments;
    const char* stdin_file;
    std::string err;
  } cases[] = {
      {{"first.log", "missing.log"},
       nullptr,
       "durvo2: die Logdatei missing.log laesst sich nicht lesen: " +
           not_found + ".\n"},
      {{"missing.log", "first.log"},
       nullptr,
       "durvo2: die Logdatei missing.log laesst sich nicht lesen: " +
           not_found + ".\n"},
      {{"first.log", "second.log", "missing/third.log"},
       nullptr,
       "durvo2: die Logdatei missing/third.log laesst sich nicht lesen: " +
           not_found + ".\n"},
      {{"-", "missing.log"},
       "first.log",
       "durvo2: die Logdatei missing.log laesst sich nicht lesen: " +
           not_found + ".\n"},
      {{"first.log", "a-directory"},
       nullptr,
       "durvo2: die Logdatei a-directory laesst sich nicht lesen: Ist ein "
       "Verzeichnis.\n"},
  };
  const ExampleHalves halves = CutExample();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    WriteFile("first.log", halves.first);
    WriteFile("second.log", halves.second);
    fs::create_directory("a-directory");
    WriteFile("kosten.txt", kEarlierReport);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--csv", "out.csv"});
    RunOptions options;
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = RunDurvo(dir.path(), arguments, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, listing);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    EXPECT_FALSE(fs::exists("out.csv"));
    EXPECT_EQ(fs::file_size("delme.txt"), 0u);
  }
}

std::string Line(std::string_view stamp, std::string_view event) {
  return "+ 02 Jan " + std::string(stamp) + " XEN  " + std::string(event);
}

// A call of 2:15 on Tuesday 2 January 1996 at the given hour, to 0221.
std::vector<std::string> CityCall(std::string_view hour,
                                  std::string_view number) {
  const std::string h(hour);
  return {Line(h + ":15:00", "Mailing to 2:240/1"),
          Line(h + ":15:01", "Dialling 0221-" + std::string(number)),
          Line(h + ":15:30", "Connected at 28800/V.34"),
          Line(h + ":18:00", "Connection closed after 2:15 min")};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// CITY on a working day at 90 s a unit: 135 s make 2 units, 0.24 DM.
std::string CityEntry(std::string_view weekday, std::string_view hour,
                      std::string_view seconds, std::string_view cost) {
  return CrLf({std::string(weekday) + " " +
                   Line(std::string(hour) + ":15:00", "Mailing to 2:240/1"),
               "Gew\x84hlte Vorwahl: 0221 Tarif: CITY Werktag",
               "Dauer " + std::string(seconds) + " sec Kosten --> " +
                   std::string(cost) + " DM",
               ""});
}

std::string Report(const std::string& entries, std::string_view total) {
  return kReportHeader + entries +
         CrLf({" ", "Die Gesamtkosten betragen --->  " + std::string(total) +
                        " DM"});
}

// A log that ends in the middle of a call, and a second log that begins
// with the rest of it: the halves are not joined into one call, as they
// would be in one log. Each log ends as a log cut short there always has.
TEST(SeveralLogsEndToEnd, ACallIsNeverJoinedAcrossTwoLogs) {
  const std::vector<std::string> first = CityCall("09", "4711");
  const std::vector<std::string> cut = CityCall("10", "4712");
  const std::vector<std::string> last = CityCall("11", "4713");
  const std::string joined_entry = CityEntry("Dienstag", "10", " 135", "0.24");

  const struct {
    const char* name;
    std::size_t lines_in_first_log;  // of the cut call
    std::string report;
    std::string err;
  } cases[] = {
      // A dial-out whose log ends after its Dialling line is dropped, and
      // the next log's Connected and closing lines belong to no call.
      {"after the Dialling line", 2,
       Report(CityEntry("Dienstag", "09", " 135", "0.24") +
                  CityEntry("Dienstag", "11", " 135", "0.24"),
              "0.48"),
       "durvo2: Warnung: 1 Anwahl mit Verbindung ist im Log unvollstaendig "
       "und wurde nicht berechnet; sie steht in Zeile 6 von first.log.\n"},
      // A call whose log ends before its closing line is charged with the
      // empty line read at the end in its place: no date (the blanks'
      // letter values make a Wednesday) and no duration, one unit.
      {"after the Connected line", 3,
       Report(CityEntry("Dienstag", "09", " 135", "0.24") +
                  CityEntry("Mittwoch", "10", "   0", "0.12") +
                  CityEntry("Dienstag", "11", " 135", "0.24"),
              "0.60"),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> first_log = first;
    first_log.insert(first_log.end(), cut.begin(),
                     cut.begin() + static_cast<long>(c.lines_in_first_log));
    std::vector<std::string> second_log(
        cut.begin() + static_cast<long>(c.lines_in_first_log), cut.end());
    second_log.insert(second_log.end(), last.begin(), last.end());

    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("first.log", Joined(first_log));
    WriteFile("second.log", Joined(second_log));
    WriteFile("both.log", Joined(first_log) + Joined(second_log));

    // In one log the call is whole.
    const RunResult one_log = RunDurvo(dir.path(), {"both.log"});
    ASSERT_EQ(one_log.exit_status, 0) << one_log.err;
    const std::string one_log_report = ReadFile("kosten.txt");
    EXPECT_EQ(
        one_log_report,
        Report(CityEntry("Dienstag", "09", " 135", "0.24") + joined_entry +
                   CityEntry("Dienstag", "11", " 135", "0.24"),
               "0.72"));
    EXPECT_EQ(one_log.err, "");

    const RunResult two_logs =
        RunDurvo(dir.path(), {"first.log", "second.log"});
    EXPECT_EQ(two_logs.exit_status, 0) << two_logs.err;
    const std::string report = ReadFile("kosten.txt");
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(report.find(joined_entry), std::string::npos);
    EXPECT_EQ(two_logs.err, c.err);
  }
}

// Each log is warned of by its own name; standard input is named as such.
TEST(SeveralLogsEndToEnd, WarningsNameEachLog) {
  // Two dial-outs that never got a connection. The logs ".2" dial other
  // numbers: a log of the same content would be counted once, and named
  // as such (same_logs_test.cc).
  const auto no_calls_to = [](const std::string& number) {
    return CrLf({
        "+ 17 Jun 14:00:00 XEN  Mailing to 2:240/1",
        "+ 17 Jun 14:00:01 XEN  Dialling 0221-" + number,
        "+ 17 Jun 14:00:40 XEN  No carrier",
        "+ 17 Jun 14:10:00 XEN  Mailing to 2:240/1",
        "+ 17 Jun 14:10:01 XEN  Dialling 0221-" + number,
        "+ 17 Jun 14:10:30 XEN  Busy",
    });
  };
  const std::string no_calls = no_calls_to("1234567");
  // A call, then a dial-out the log ends on: dropped at its own line 6.
  const auto cut_short_at = [](const std::string& number) {
    return Joined(CityCall("09", "4711")) +
           CrLf({Line("10:15:00", "Mailing to 2:240/1"),
                 Line("10:15:01", "Dialling 0221-" + number)});
  };
  const std::string cut_short = cut_short_at("4712");
  const auto none = [](std::string_view name, int dial_outs) {
    return "durvo2: Warnung: " + std::string(name) +
           " enthaelt keine einzige Anwahl mit Verbindung (" +
           std::to_string(dial_outs) +
           (dial_outs == 1 ? " Anwahl" : " Anwahlen") +
           " gelesen). Ist das das Log eines Mailers?\n";
  };
  const auto dropped = [](std::string_view name) {
    return "durvo2: Warnung: 1 Anwahl mit Verbindung ist im Log "
           "unvollstaendig und wurde nicht berechnet; sie steht in Zeile 6 "
           "von " +
           std::string(name) + ".\n";
  };
  const std::string one_call = CityEntry("Dienstag", "09", " 135", "0.24");
  const struct {
    std::vector<std::string> arguments;
    const char* stdin_file;
    std::string err;
    std::string report;
  } cases[] = {
      {{"calls.log", "empty.log"},
       nullptr,
       none("empty.log", 2),
       Report(one_call, "0.24")},
      {{"empty.log", "calls.log"},
       nullptr,
       none("empty.log", 2),
       Report(one_call, "0.24")},
      {{"empty.log", "empty.log.2"},
       nullptr,
       none("empty.log", 2) + none("empty.log.2", 2),
       Report("", "0.00")},
      {{"calls.log", "-"},
       "empty.log",
       none("die Standardeingabe", 2),
       Report(one_call, "0.24")},
      {{"-", "calls.log"},
       "/dev/null",
       none("die Standardeingabe", 0),
       Report(one_call, "0.24")},
      {{"cut.log", "cut.log.2"},
       nullptr,
       dropped("cut.log") + dropped("cut.log.2"),
       Report(one_call + one_call, "0.48")},
      {{"calls.log", "-", "cut.log"},
       "cut.log.2",
       dropped("der Standardeingabe") + dropped("cut.log"),
       Report(one_call + one_call + one_call, "0.72")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("calls.log", Joined(CityCall("09", "4711")));
    WriteFile("empty.log", no_calls);
    WriteFile("empty.log.2", no_calls_to("7654321"));
    WriteFile("cut.log", cut_short);
    WriteFile("cut.log.2", cut_short_at("4713"));
    RunOptions options;
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = RunDurvo(dir.path(), c.arguments, options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    // -q keeps them all back.
    std::vector<std::string> quiet = c.arguments;
    quiet.push_back("-q");
    EXPECT_EQ(RunDurvo(dir.path(), quiet, options).err, "");
  }
}

// Standard input and the logs are files of the run like the others: one of
// them that is another file of the run would be read while it is
// overwritten, or counted twice.
TEST(SeveralLogsEndToEnd, ALogInTwoRolesIsRefusedBeforeAnythingIsTouched) {
  const std::string tail =
      " sind dieselbe Datei; jede Datei des Laufs muss eine eigene sein.\n";
  const struct {
    std::vector<std::string> arguments;
    const char* stdin_file;
    std::string err;
  } cases[] = {
      // durvo2 - < kosten.txt
      {{"-"},
       "kosten.txt",
       "durvo2: die Standardeingabe und der Bericht kosten.txt" + tail},
      {{"-"},
       "durvo.cfg",
       "durvo2: die Standardeingabe und die Vorwahltabelle durvo.cfg" + tail},
      {{"-"},
       "delme.txt",
       "durvo2: die Standardeingabe und der Index delme.txt" + tail},
      {{"-", "--csv", "out.csv"},
       "out.csv",
       "durvo2: die Standardeingabe und die CSV-Datei out.csv" + tail},
      {{"mailer.log", "-"},
       "mailer.log",
       "durvo2: das Log mailer.log und die Standardeingabe" + tail},
      {{"mailer.log", "mailer.log"},
       nullptr,
       "durvo2: das Log mailer.log und das Log mailer.log" + tail},
      {{"mailer.log", "other.log", "./mailer.log"},
       nullptr,
       "durvo2: das Log mailer.log und das Log ./mailer.log" + tail},
      {{"other.log", "kosten.txt"},
       nullptr,
       "durvo2: das Log kosten.txt und der Bericht kosten.txt" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    fs::copy_file(kExamples / "mailer.log", "other.log");
    WriteFile("kosten.txt", kEarlierReport);
    WriteFile("delme.txt", "an earlier index\r\n");
    WriteFile("out.csv", "an earlier table\r\n");
    RunOptions options{.output_dir = dir.path() / "output"};
    fs::create_directory("output");
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = RunDurvo(dir.path(), c.arguments, options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    EXPECT_EQ(ReadFile("delme.txt"), "an earlier index\r\n");
    EXPECT_EQ(ReadFile("out.csv"), "an earlier table\r\n");
    EXPECT_EQ(ReadFile("mailer.log"), ReadFile(kExamples / "mailer.log"));
  }
}

}  // namespace
}  // namespace durvo::testing
