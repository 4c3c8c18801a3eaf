// Logs given twice and logs whose days overlap: a log whose content is that
// of a log before it in the run (packed or plain, a member of any archive)
// is counted once, as if it had not been given, and named; logs whose days
// overlap once their years are known are named with the days they share,
// and both counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/packed_file.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kMakeArchive = DURVO_MAKE_ARCHIVE;

const std::string kTable = CrLf(
    {"CITY", "0221", "R50", "0228", "R200", "0211", "FERN", "030", "ENDE"});

// A call of two minutes at `time` ("10:00") on `day` ("01 Jul"), to
// `number`.
std::string Call(std::string_view day, std::string_view time,
                 std::string_view number) {
  const std::string stamp = "+ " + std::string(day) + " " + std::string(time);
  return stamp + ":00 XEN  Mailing to 2:240/1\r\n" + stamp +
         ":01 XEN  Dialling " + std::string(number) + "\r\n" + stamp +
         ":31 XEN  Connected at 28800/V.34\r\n" + stamp +
         ":59 XEN  Connection closed after 2:00 min\r\n";
}

std::string Skipped(std::string_view log, std::string_view earlier) {
  return "durvo2: Warnung: " + std::string(log) + " hat denselben Inhalt wie " +
         std::string(earlier) +
         "; die Anrufe darin werden nur einmal gezaehlt.\n";
}

// The table of the dial-outs in the summary.
std::string DialOuts(const std::string& listing) {
  const std::size_t begin = listing.find("Anwahlen im Log");
  if (begin == std::string::npos) return {};
  return listing.substr(begin, listing.find("\n\n", begin) - begin);
}

class SameLogsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile("durvo.cfg", kTable); }

  RunResult Run(const std::vector<std::string>& arguments,
                const RunOptions& options = {}) {
    return RunDurvo(dir_.path(), arguments, options);
  }

  // Packs into `out` as make_archive.py is told; false where no python3
  // or no libarchive is there to pack or unpack it.
  bool Pack(const std::string& kind, const std::string& out,
            const std::vector<std::string>& members) {
    const auto python = FindOnPath("python3");
    if (!python || !ReadsPackedFiles()) return false;
    std::string command =
        python->string() + " " + kMakeArchive.string() + " " + kind + " " + out;
    for (const std::string& member : members) command += " " + member;
    EXPECT_EQ(std::system(("cd " + dir_.path().string() + " && " + command)
                              .c_str()),
              0)
        << command;
    return true;
  }

  TempDir dir_;
};

// A log given again, between others: its calls are counted once, as if it
// had not been given. The zone a call leaves behind (the R200 call of
// c.log takes b.log's last zone, not a2.log's) and the year count (a2.log
// would turn the year from its December to c.log's April) move as they
// would without it, so report and CSV are those of the run without it.
TEST_F(SameLogsEndToEnd, ALogGivenAgainIsAsIfItWereNotGiven) {
  const std::string a =
      Call("01 Jul", "10:00", "0221-4711") + Call("01 Dec", "10:00", "030-1");
  WriteFile("a.log", a);
  WriteFile("a2.log", a);
  WriteFile("b.log", Call("10 Jan", "10:00", "0221-4711") +
                         Call("10 Mar", "10:00", "0228-123"));
  WriteFile("c.log", Call("10 Apr", "10:00", "R200-5") +
                         Call("10 Jun", "10:00", "0221-4711"));
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--jahr", "1995"}}) {
    SCOPED_TRACE(options.empty() ? "without --jahr" : "--jahr 1995");
    std::vector<std::string> without = options;
    without.insert(without.end(), {"--csv", "out.csv", "--summary", "a.log",
                                   "b.log", "c.log"});
    const RunResult reference = Run(without);
    ASSERT_EQ(reference.exit_status, 0) << reference.err;
    const std::string report = ReadFile("kosten.txt");
    const std::string csv = ReadFile("out.csv");
    ASSERT_NE(csv.find(options.empty() ? "1996-04-10" : "1996-04-10,10:00:00,"
                                                        "Mittwoch,R200-5,R200,"
                                                        "R50"),
              std::string::npos)
        << csv;

    std::vector<std::string> with = options;
    with.insert(with.end(), {"--csv", "out.csv", "--summary", "--json",
                             "out.json", "--html", "out.html", "a.log", "b.log",
                             "a2.log", "c.log"});
    const RunResult run = Run(with);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), report);
    EXPECT_EQ(ReadFile("out.csv"), csv);
    EXPECT_EQ(run.err, Skipped("a2.log", "a.log") + reference.err);
    // What the scan saw counts its dial-outs once too.
    EXPECT_EQ(DialOuts(run.out), DialOuts(reference.out));
    ASSERT_FALSE(DialOuts(run.out).empty());
    // Every output that lists the logs says why a2.log counts nothing: the
    // summary (and with --jahr the listing's calendar note, before it).
    const std::string listed =
        "\na2.log: uebersprungen, derselbe Inhalt wie a.log\n";
    const std::size_t first = run.out.find(listed);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(listed, first + 1) != std::string::npos,
              !options.empty())
        << run.out;
    const std::string json = ReadFile("out.json");
    EXPECT_NE(json.find("\"name\": \"a2.log\", \"anwahlen\": 2, "
                        "\"mit_verbindung\": 2, \"ohne_verbindung\": 0, "
                        "\"unvollstaendig\": 0, \"erster_tag\": null, "
                        "\"letzter_tag\": null, \"dauer_unlesbar\": {\"anzahl\": "
                        "0, \"zeilen\": []}, \"datum_rueckwaerts\": {\"anzahl\": "
                        "0, \"zeilen\": []}, \"uebersprungen\": {\"grund\": "
                        "\"gleicher_inhalt\", \"wie\": \"a.log\"}}"),
              std::string::npos)
        << json;
    const std::size_t c_log = json.find("{\"name\": \"c.log\"");
    ASSERT_NE(c_log, std::string::npos) << json;
    EXPECT_NE(json.substr(c_log, json.find('\n', c_log) - c_log)
                  .find("\"uebersprungen\": null}"),
              std::string::npos);
    EXPECT_NE(ReadFile("out.html")
                  .find("<br>a2.log: &#252;bersprungen, derselbe Inhalt wie "
                        "a.log<br>c.log"),
              std::string::npos);
  }
}

// The same content packed and plain, in an archive, in two archives, twice
// in one, from standard input: the calls are counted once, as a run on the
// log alone counts them, and the warning names both as every output does.
TEST_F(SameLogsEndToEnd, TheSameContentPackedOrPlainIsCountedOnce) {
  WriteFile("a.log", Call("02 Jan", "09:15", "0221-4711") +
                         Call("03 Feb", "10:00", "030-1"));
  if (!Pack("gz", "a.log.gz", {"a.log=a.log"}) ||
      !Pack("zip", "logs.zip", {"notes/", "x.log=a.log"}) ||
      !Pack("zip", "one.zip", {"x.log=a.log"}) ||
      !Pack("tar", "two.tar", {"old/x.log=a.log"}) ||
      !Pack("zip", "twice.zip", {"a.log=a.log", "b.log=a.log"})) {
    GTEST_SKIP() << "no python3 to pack the logs with, or no libarchive";
  }
  const RunResult alone = Run({"--jahr", "1995", "a.log"});
  ASSERT_EQ(alone.exit_status, 0) << alone.err;
  ASSERT_EQ(alone.err, "");
  const std::string report = ReadFile("kosten.txt");
  const struct {
    std::vector<std::string> logs;
    const char* stdin_file;  // nullptr: standard input closed
    std::string err;
  } cases[] = {
      {{"a.log", "a.log.gz"}, nullptr, Skipped("a.log.gz", "a.log")},
      {{"a.log.gz", "a.log"}, nullptr, Skipped("a.log", "a.log.gz")},
      {{"a.log", "logs.zip"}, nullptr, Skipped("logs.zip:x.log", "a.log")},
      {{"one.zip", "two.tar"},
       nullptr,
       Skipped("two.tar:old/x.log", "one.zip:x.log")},
      {{"twice.zip"}, nullptr, Skipped("twice.zip:b.log", "twice.zip:a.log")},
      // Standard input is read once, and digested as it is read; a packed
      // one is read again from its copy.
      {{"-", "a.log.gz"}, "a.log", Skipped("a.log.gz", "die Standardeingabe")},
      {{"a.log", "-"}, "a.log.gz", Skipped("die Standardeingabe", "a.log")},
      {{"a.log", "-"}, "twice.zip",
       Skipped("a.log in der Standardeingabe", "a.log") +
           Skipped("b.log in der Standardeingabe", "a.log")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.logs));
    std::vector<std::string> arguments = {"--jahr", "1995"};
    arguments.insert(arguments.end(), c.logs.begin(), c.logs.end());
    RunOptions options;
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = Run(arguments, options);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), report);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(TemporaryFilesIn(dir_.path()), std::vector<std::string>{});
  }
}

// Many copies: the first ten are named, the others counted.
TEST_F(SameLogsEndToEnd, ManyCopiesAreNamedUpToTenAndCounted) {
  const std::string a = Call("02 Jan", "09:15", "0221-4711");
  WriteFile("a.log", a);
  ASSERT_EQ(Run({"a.log"}).exit_status, 0);
  const std::string report = ReadFile("kosten.txt");
  for (const int more : {1, 2}) {
    SCOPED_TRACE(more);
    std::vector<std::string> logs = {"a.log"};
    std::string err;
    for (int i = 1; i <= 10 + more; ++i) {
      const std::string copy = "copy" + std::to_string(i) + ".log";
      WriteFile(copy, a);
      logs.push_back(copy);
      if (i <= 10) err += Skipped(copy, "a.log");
    }
    err += more == 1
               ? "durvo2: Warnung: 1 weiteres Log hat denselben Inhalt wie ein "
                 "Log davor; auch seine Anrufe werden nur einmal gezaehlt.\n"
               : "durvo2: Warnung: 2 weitere Logs haben denselben Inhalt wie "
                 "ein Log davor; auch ihre Anrufe werden nur einmal "
                 "gezaehlt.\n";
    const RunResult run = Run(logs);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(ReadFile("kosten.txt"), report);
  }
}

// Logs of one size whose bytes differ are two logs, and both count; so are
// logs whose calls are the same but whose bytes are not.
TEST_F(SameLogsEndToEnd, LogsOfOneSizeButOtherBytesAreBothCounted) {
  const std::string a = Call("02 Jan", "09:15", "0221-4711");
  std::string b = a;
  b.replace(b.find("2:240/1"), 7, "2:240/2");
  WriteFile("a.log", a);
  WriteFile("b.log", b);
  ASSERT_EQ(Run({"a.log"}).exit_status, 0);
  const auto one = ReportTotal(ReadFile("kosten.txt"));
  const RunResult both = Run({"a.log", "b.log"});
  ASSERT_EQ(both.exit_status, 0) << both.err;
  EXPECT_EQ(both.err, "");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(ReportTotal(ReadFile("kosten.txt")), 2 * *one);
}

// With the years known, logs whose days overlap are named with the days
// they share, and both are counted; a log that ends on the day the next
// one begins overlaps only where its last call came after the other's
// first. Without --jahr every date is one of 1996, and nothing is said.
TEST_F(SameLogsEndToEnd, LogsWhoseDaysOverlapAreNamedWithTheirYearsKnown) {
  WriteFile("a.log", Call("10 Jan", "10:00", "0221-4711") +
                         Call("31 Mar", "10:00", "0221-4711"));
  WriteFile("b.log", Call("15 Mar", "10:00", "0221-4711") +
                         Call("30 Jun", "10:00", "0221-4711"));
  // Rotated at noon on the last day of a.log; begun before its last call.
  WriteFile("c.log", Call("31 Mar", "14:00", "0221-4711") +
                         Call("05 Apr", "10:00", "0221-4711"));
  WriteFile("d.log", Call("31 Mar", "09:00", "0221-4711") +
                         Call("05 Apr", "10:00", "0221-4711"));
  const std::string overlap =
      "durvo2: Warnung: die Tage von a.log (10.01.1995 bis 31.03.1995) und "
      "b.log (15.03.1995 bis 30.06.1995) ueberschneiden sich (15.03.1995 bis "
      "31.03.1995); beide werden gezaehlt.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--jahr", "1995", "a.log", "--jahr", "1995", "b.log"}, overlap},
      {{"a.log", "b.log"}, ""},
      {{"--jahr", "1995", "a.log", "--jahr", "1995", "c.log"}, ""},
      {{"--jahr", "1995", "a.log", "--jahr", "1995", "d.log"},
       "durvo2: Warnung: die Tage von a.log (10.01.1995 bis 31.03.1995) und "
       "d.log (31.03.1995 bis 05.04.1995) ueberschneiden sich (31.03.1995); "
       "beide werden gezaehlt.\n"},
      {{"--jahr", "1995", "a.log", "--jahr", "1995", "a.log.copy", "--jahr",
        "1995", "b.log", "--jahr", "1995", "b.log.copy"},
       // Of the six pairs five are named, by the day their overlap begins.
       "durvo2: Warnung: die Tage von a.log (10.01.1995 bis 31.03.1995) und "
       "a.log.copy (10.01.1995 bis 31.03.1995) ueberschneiden sich "
       "(10.01.1995 bis 31.03.1995); beide werden gezaehlt.\n" +
           overlap +
           "durvo2: Warnung: die Tage von a.log.copy (10.01.1995 bis "
           "31.03.1995) und b.log (15.03.1995 bis 30.06.1995) ueberschneiden "
           "sich (15.03.1995 bis 31.03.1995); beide werden gezaehlt.\n"
           "durvo2: Warnung: die Tage von a.log (10.01.1995 bis 31.03.1995) "
           "und b.log.copy (15.03.1995 bis 30.06.1995) ueberschneiden sich "
           "(15.03.1995 bis 31.03.1995); beide werden gezaehlt.\n"
           "durvo2: Warnung: die Tage von a.log.copy (10.01.1995 bis "
           "31.03.1995) und b.log.copy (15.03.1995 bis 30.06.1995) "
           "ueberschneiden sich (15.03.1995 bis 31.03.1995); beide werden "
           "gezaehlt.\n"
           "durvo2: Warnung: auch bei 1 weiteren Paar von Logs ueberschneiden "
           "sich die Tage; alle werden gezaehlt.\n"},
  };
  // Copies of other bytes: the same content would be counted once.
  WriteFile("a.log.copy", ReadFile("a.log") + "\r\n");
  WriteFile("b.log.copy", ReadFile("b.log") + "\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult run = Run(c.arguments);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> quiet = c.arguments;
    quiet.push_back("-q");
    EXPECT_EQ(Run(quiet).err, "");
  }
}

}  // namespace
}  // namespace durvo::testing
