// An archive of several years, as users keep them: a year per log, the
// days each log was counted with, the file's own date as a hint, dates
// that run backwards, and durations that cannot be read. The weekdays are
// checked against std::chrono's calendar, not the tool's.
#include <gtest/gtest.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/packed_file.h"
#include "platform/workbook.h"
#include "support/csv_reader.h"
#include "support/report_pieces.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

const std::string kTable =
    CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                        "May", "Jun", "Jul", "Aug",
                                        "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kWeekdays[] = {"Sonntag",  "Montag",     "Dienstag",
                                          "Mittwoch", "Donnerstag", "Freitag",
                                          "Samstag"};

std::string TwoDigits(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10)) +
         static_cast<char>('0' + value % 10);
}

// A log line of `date` at noon; the year is not in a mailer's log.
std::string LineOn(const year_month_day& date, std::string_view event) {
  return "+ " + TwoDigits(static_cast<unsigned>(date.day())) + " " +
         std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) +
         " 12:00:00 XEN  " + std::string(event);
}

// Log lines as a file holds them, each ended by CR LF.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A call at noon on `date` to `number`, a local one by default, connected
// for `duration`.
std::string Call(const year_month_day& date, std::string_view duration = "2:00",
                 std::string_view number = "0221-4711") {
  return Joined({LineOn(date, "Mailing to 2:240/1"),
                 LineOn(date, "Dialling " + std::string(number)),
                 LineOn(date, "Connected at 28800/V.34"),
                 LineOn(date, "Connection closed after " +
                                  std::string(duration) + " min")});
}

std::string Log(const std::vector<year_month_day>& dates) {
  std::string log;
  for (const year_month_day& date : dates) log += Call(date);
  return log;
}

// "1994-09-20 Dienstag", as the CSV's datum and wochentag.
std::string DateAndWeekday(const year_month_day& date) {
  const std::chrono::weekday weekday{std::chrono::sys_days{date}};
  return std::to_string(static_cast<int>(date.year())) + "-" +
         TwoDigits(static_cast<unsigned>(date.month())) + "-" +
         TwoDigits(static_cast<unsigned>(date.day())) + " " +
         std::string(kWeekdays[weekday.c_encoding()]);
}

std::vector<std::string> CsvDatesAndWeekdays(const fs::path& path) {
  const CsvTable table = ParseCsv(ReadFile(path));
  EXPECT_EQ(table.error, "");
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    rows.push_back(table.rows[i][0] + " " + table.rows[i][2]);
  }
  return rows;
}

// Sets the file's modification time to noon on `date`.
void SetModified(const fs::path& path, const year_month_day& date) {
  const auto seconds = std::chrono::sys_seconds{std::chrono::sys_days{date}} +
                       std::chrono::hours(12);
  utimbuf times{};
  times.actime = times.modtime =
      static_cast<std::time_t>(seconds.time_since_epoch().count());
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

const std::vector<year_month_day> kCalls1994 = {
    year{1994} / 9 / 20, year{1994} / 12 / 24, year{1995} / 1 / 2,
    year{1995} / 3 / 15};
const std::vector<year_month_day> kCalls1997 = {
    year{1997} / 1 / 10, year{1997} / 8 / 5, year{1997} / 12 / 1};

// 1995 is missing from the archive. One --jahr counts 1997.log on from
// March 1995: it is priced on the wrong days, which a warning says. A
// --jahr per log dates every call right.
TEST(ArchiveEndToEnd, AYearPerLogDatesEveryCallOfAnArchiveWithAGap) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("1994.log", Log(kCalls1994));
  WriteFile("1997.log", Log(kCalls1997));
  SetModified("1994.log", year{1995} / 3 / 16);
  SetModified("1997.log", year{1997} / 12 / 31);

  std::vector<std::string> right;
  for (const auto& calls : {kCalls1994, kCalls1997}) {
    for (const year_month_day& date : calls) {
      right.push_back(DateAndWeekday(date));
    }
  }

  // The two calls of 1994 lie within the 23 Pf tariff, from 1 April 1991:
  // nothing is estimated, and a year counted wrong adds no estimate.
  const std::string estimated;
  const RunResult per_log =
      RunDurvo(dir.path(), {"--jahr", "1994", "1994.log", "--jahr", "1997",
                            "1997.log", "--csv", "out.csv"});
  ASSERT_EQ(per_log.exit_status, 0) << per_log.err;
  EXPECT_EQ(per_log.err, estimated);
  EXPECT_EQ(CsvDatesAndWeekdays("out.csv"), right);
  // Each log's days after the calendar note.
  EXPECT_TRUE(per_log.out.ends_with(
      "Kalenderjahre 1994 bis 1997 (--jahr); gerechnet mit den Tarifen 1995 "
      "und 1996-07.\n"
      "1994.log: 20.09.1994 bis 15.03.1995\n"
      "1997.log: 10.01.1997 bis 01.12.1997\n\n\n"))
      << per_log.out;

  // Counted on, 1997.log's January lies before 1994.log's March: their
  // days overlap, which says so too.
  const std::string overlap =
      "durvo2: Warnung: die Tage von 1994.log (20.09.1994 bis 15.03.1995) "
      "und 1997.log (10.01.1995 bis 01.12.1995) ueberschneiden sich "
      "(10.01.1995 bis 15.03.1995); beide werden gezaehlt.\n";
  const RunResult one = RunDurvo(dir.path(), {"--jahr", "1994", "1994.log",
                                              "1997.log", "--csv", "out.csv"});
  ASSERT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(one.err,
            "durvo2: Warnung: der letzte Anruf in 1997.log wurde ins Jahr 1995 "
            "gezaehlt, die Datei aber 1997 zuletzt geaendert. Fehlt ein Jahr? "
            "Dann setzt --jahr 1997 vor 1997.log das Jahr des ersten Anrufs "
            "darin.\n" +
                overlap + estimated);
  const std::vector<std::string> rows = CsvDatesAndWeekdays("out.csv");
  ASSERT_EQ(rows.size(), right.size());
  EXPECT_EQ(rows[4].substr(0, 10), "1995-01-10");
  EXPECT_NE(rows[4], right[4]);
  EXPECT_TRUE(one.out.find("1997.log: 10.01.1995 bis 01.12.1995\n") !=
              std::string::npos)
      << one.out;

  // The hint changes no output file: the same run with files of today.
  const std::string report = ReadFile("kosten.txt");
  const std::string csv = ReadFile("out.csv");
  fs::last_write_time("1994.log", fs::file_time_type::clock::now());
  fs::last_write_time("1997.log", fs::file_time_type::clock::now());
  const RunResult today =
      RunDurvo(dir.path(),
               {"--jahr", "1994", "1994.log", "1997.log", "--csv", "out.csv"});
  EXPECT_EQ(today.err, overlap + estimated);
  EXPECT_EQ(ReadFile("kosten.txt"), report);
  EXPECT_EQ(ReadFile("out.csv"), csv);
}

// The lines of `text` from the one that begins with `first` to the next
// empty one; empty when no line begins so.
std::string Paragraph(const std::string& text, std::string_view first) {
  std::string line_start(1, '\n');
  line_start += first;
  const std::size_t begin = text.find(line_start);
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find("\n\n", begin + 1);
  return text.substr(begin + 1, end - begin);
}

// A checker's exit status on the files of the current directory, run by
// `python` ("/usr/bin/python3", which loads Debian's openpyxl and
// html5lib): 77 where it has not what it needs.
int RunChecker(const fs::path& python, const std::string& arguments) {
  const std::string command =
      python.string() + " " + arguments + " > checker.txt 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The years of an archive with a gap: 1994 and 1995 in one log, whose
// calls of 1995 are not charged (durvo.cfg lacks their area code), no log
// of 1996, then 1997 and 1998 in another. Every year of the span stands in
// the summary, the JSON document, the workbook and the page, 1996 as one
// no log covers: no change is given against it, where 1995, which a log
// covers, cost 0 DM.
TEST(ArchiveEndToEnd, EveryYearOfTheSpanStandsWithItsChange) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("1994.log", Call(year{1994} / 9 / 20) +
                            Call(year{1994} / 12 / 24, "10:00") +
                            Call(year{1995} / 1 / 2, "2:00", "0441-1") +
                            Call(year{1995} / 3 / 15, "2:00", "0441-2"));
  WriteFile("1997.log",
            Call(year{1997} / 1 / 10) + Call(year{1997} / 8 / 5, "10:00") +
                Call(year{1997} / 12 / 1) + Call(year{1998} / 1 / 15, "25:00"));
  std::vector<std::string> arguments = {
      "--summary", "--csv",     "out.csv", "--json", "out.json",
      "--html",    "page.html", "--jahr",  "1994",   "1994.log",
      "--jahr",    "1997",      "1997.log"};
  if (Workbook::BuiltIn()) {
    arguments.insert(arguments.end(), {"--xlsx", "out.xlsx"});
  }
  const RunResult run = RunDurvo(dir.path(), arguments);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // 1994: 23 Pf a unit, one each; 1997 and 1998: 12 Pf, CITY by day 90 s.
  EXPECT_EQ(
      Paragraph(run.out, "Jahr "),
      "Jahr    Anrufe  Einheiten          DM        EUR*  geschaetzt     "
      "+/- DM   +/- %\n"
      "1994         2          2        0.46        0.24           0\n"
      "1995         0          0        0.00        0.00           0      "
      "-0.46  -100.0\n"
      "1996         0          0        0.00        0.00           0   "
      "kein Log\n"
      "1997         3         11        1.32        0.67           0\n"
      "1998         1         17        2.04        1.04           0      "
      "+0.72   +54.5\n"
      "+/- = Aenderung gegenueber dem Jahr davor\n"
      "Kein Log deckt das Jahr 1996 ab.\n")
      << run.out;

  const std::string json = ReadFile("out.json");
  const std::size_t years = json.find("\"nach_jahr\": [\n");
  ASSERT_NE(years, std::string::npos) << json;
  EXPECT_EQ(
      json.substr(years, json.find("]", years) + 1 - years),
      "\"nach_jahr\": [\n"
      "      {\"jahr\": 1994, \"anrufe\": 2, \"einheiten\": 2, \"sekunden\": "
      "720, \"kosten_dm\": 0.46, \"kosten_eur\": 0.24, \"geschaetzt\": 0, "
      "\"aenderung_dm\": null, \"aenderung_prozent\": null, "
      "\"von_log_abgedeckt\": true},\n"
      "      {\"jahr\": 1995, \"anrufe\": 0, \"einheiten\": 0, \"sekunden\": "
      "0, \"kosten_dm\": 0.00, \"kosten_eur\": 0.00, \"geschaetzt\": 0, "
      "\"aenderung_dm\": -0.46, \"aenderung_prozent\": -100.0, "
      "\"von_log_abgedeckt\": true},\n"
      "      {\"jahr\": 1996, \"anrufe\": 0, \"einheiten\": 0, \"sekunden\": "
      "0, \"kosten_dm\": 0.00, \"kosten_eur\": 0.00, \"geschaetzt\": 0, "
      "\"aenderung_dm\": null, \"aenderung_prozent\": null, "
      "\"von_log_abgedeckt\": false},\n"
      "      {\"jahr\": 1997, \"anrufe\": 3, \"einheiten\": 11, \"sekunden\": "
      "840, \"kosten_dm\": 1.32, \"kosten_eur\": 0.67, \"geschaetzt\": 0, "
      "\"aenderung_dm\": null, \"aenderung_prozent\": null, "
      "\"von_log_abgedeckt\": true},\n"
      "      {\"jahr\": 1998, \"anrufe\": 1, \"einheiten\": 17, \"sekunden\": "
      "1500, \"kosten_dm\": 2.04, \"kosten_eur\": 1.04, \"geschaetzt\": 0, "
      "\"aenderung_dm\": 0.72, \"aenderung_prozent\": 54.5, "
      "\"von_log_abgedeckt\": true}\n"
      "    ]");

  // The page: the same table, and the months without a call as breaks of
  // the chart, the year without a log as such.
  const std::string page = ReadFile("page.html");
  for (const std::string row :
       {"<tr><td>1995</td><td class=\"n\">0</td><td class=\"n\">0</td><td "
        "class=\"n\">0,00</td><td class=\"n\">0,00</td><td "
        "class=\"n\">0</td><td class=\"n\">-0,46</td><td "
        "class=\"n\">-100,0 %</td></tr>",
        "<tr><td>1996</td><td class=\"n\">0</td><td class=\"n\">0</td><td "
        "class=\"n\">0,00</td><td class=\"n\">0,00</td><td "
        "class=\"n\">0</td><td class=\"n\" colspan=\"2\">kein Log</td></tr>",
        "<tr><td>1998</td><td class=\"n\">1</td><td class=\"n\">17</td><td "
        "class=\"n\">2,04</td><td class=\"n\">1,04</td><td "
        "class=\"n\">0</td><td class=\"n\">+0,72</td><td "
        "class=\"n\">+54,5 %</td></tr>"}) {
    EXPECT_NE(page.find(row), std::string::npos) << row;
  }
  EXPECT_NE(page.find("Dez 1994 0,23 DM (1); 1995: keine Anrufe; 1996: kein "
                      "Log; Jan 1997 0,24 DM (1); Feb bis Jul 1997: keine "
                      "Anrufe; Aug 1997"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<text x=\"118\" y=\"120\">1996: kein Log</text>"),
            std::string::npos)
      << page;

  // The checkers: the JSON document's years sum to the total and are
  // those of the CSV's dates; the workbook's changes are formulas that
  // compute what they show; the page passes a strict parser and a browser.
  if (const auto python = FindOnPath("python3")) {
    EXPECT_EQ(RunChecker(*python, std::string(DURVO_JSON_CHECKER) +
                                      " out.json out.csv kosten.txt"),
              0)
        << ReadFile("checker.txt");
  }
  const fs::path debian_python = "/usr/bin/python3";
  if (!fs::exists(debian_python)) return;
  if (Workbook::BuiltIn()) {
    // LibreOffice takes its profile's folder as a URL: a whole path.
    const int checked =
        RunChecker(debian_python, std::string(DURVO_XLSX_CHECKER) +
                                      " out.xlsx out.csv kosten.txt " +
                                      (dir.path() / "check").string());
    EXPECT_TRUE(checked == 0 || checked == 77) << ReadFile("checker.txt");
  }
  const int checked =
      RunChecker(debian_python, std::string(DURVO_PAGE_CHECKER) +
                                    " page.html " + dir.path().string());
  EXPECT_TRUE(checked == 0 || checked == 77) << ReadFile("checker.txt");
}

// Without --jahr every date is one of 1996; a file last written in another
// year before this one gets a hint with the --jahr that would fit it.
TEST(ArchiveEndToEnd, TheFilesOwnDateIsAHint) {
  const int this_year = static_cast<int>(year_month_day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}
                                             .year());
  const std::string hint_start = "durvo2: Hinweis: old.log wurde ";
  const struct {
    const char* name;
    std::vector<year_month_day> calls;
    year_month_day modified;
    std::string err;
  } cases[] = {
      {"1996", {year{1996} / 5 / 2}, year{1996} / 6 / 1, ""},
      {"1997, a log that turned into it",
       {year{1996} / 12 / 2, year{1997} / 1 / 5},
       year{1997} / 1 / 6,
       ""},
      {"1999",
       {year{1999} / 5 / 2},
       year{1999} / 6 / 1,
       hint_start +
           "1999 zuletzt geaendert, die Anrufe darin wurden aber mit dem "
           "Kalender von 1996 berechnet. Stammt das Log aus jener Zeit, so "
           "passt: --jahr 1999 vor old.log.\n"},
      // Its first call is of the year before the file's.
      {"2001, a log that turned into it",
       {year{2000} / 11 / 2, year{2001} / 2 / 5},
       year{2001} / 2 / 6,
       hint_start +
           "2001 zuletzt geaendert, die Anrufe darin wurden aber mit dem "
           "Kalender von 1996 berechnet. Stammt das Log aus jener Zeit, so "
           "passt: --jahr 2000 vor old.log.\n"},
      // A file of this year may still be growing.
      {"this year", {year{1999} / 5 / 2}, year{this_year} / 1 / 1, ""},
      // No hint the tool would then refuse: --jahr takes 1970 to 2099.
      {"1969", {year{1969} / 5 / 2}, year{1969} / 6 / 1, ""},
      {"1970, a log that turned into it",
       {year{1969} / 11 / 2, year{1970} / 2 / 5},
       year{1970} / 2 / 6,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("old.log", Log(c.calls));
    SetModified("old.log", c.modified);
    const RunResult run = RunDurvo(dir.path(), {"old.log"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, c.err);
  }
  // Nor with --jahr: a file of 1969 suggests no --jahr 1969.
  {
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("old.log", Log({year{1970} / 5 / 2}));
    SetModified("old.log", year{1969} / 6 / 1);
    const RunResult run = RunDurvo(dir.path(), {"--jahr", "1970", "old.log"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err,
              "durvo2: Warnung: 1 Anruf ist mit dem Tarif 1995 (ab "
              "01.04.1991) geschaetzt: sein Tag liegt vor dem ersten "
              "bekannten Tarif.\n");
  }
  // A file given as standard input has its date too; "-" names it.
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("old.log", Log({year{1999} / 5 / 2}));
  SetModified("old.log", year{1999} / 6 / 1);
  const RunResult run = RunDurvo(dir.path(), {"-"}, {.stdin_path = "old.log"});
  EXPECT_EQ(run.err,
            "durvo2: Hinweis: die Standardeingabe wurde 1999 zuletzt "
            "geaendert, die Anrufe darin wurden aber mit dem Kalender von "
            "1996 berechnet. Stammt das Log aus jener Zeit, so passt: --jahr "
            "1999 vor -.\n");
}

// A member of an archive has a date of its own, which tar and zip keep: the
// hint goes by it, not by the archive's, which may be of this year. A
// member is no argument, so the --jahr that fits stands in front of its
// archive, for the archive's first call: the turns of the year of the
// members before it count.
TEST(ArchiveEndToEnd, AMembersOwnDateIsTheHint) {
  const auto python = FindOnPath("python3");
  if (!ReadsPackedFiles() || !python) GTEST_SKIP() << "no packed logs here";
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("a.log", Log({year{2000} / 9 / 20, year{2000} / 12 / 24}));
  WriteFile("b.log", Log({year{2001} / 1 / 10, year{2001} / 3 / 5}));
  for (const std::string kind : {"tar", "zip"}) {
    SCOPED_TRACE(kind);
    const std::string archive = "real." + kind;
    const std::string command =
        python->string() + " " + std::string(DURVO_MAKE_ARCHIVE) + " " + kind +
        " " + archive + " a.log=a.log@2000-12-28 b.log=b.log@2001-03-06";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RunResult plain = RunDurvo(dir.path(), {archive});
    EXPECT_EQ(plain.err,
              "durvo2: Hinweis: " + archive +
                  ":a.log wurde 2000 zuletzt geaendert, die Anrufe darin "
                  "wurden aber mit dem Kalender von 1996 berechnet. Stammt "
                  "das Log aus jener Zeit, so passt: --jahr 2000 vor " +
                  archive + ".\n" + "durvo2: Hinweis: " + archive +
                  ":b.log wurde 2001 zuletzt geaendert, die Anrufe darin "
                  "wurden aber mit dem Kalender von 1996 berechnet. Stammt "
                  "das Log aus jener Zeit, so passt: --jahr 2000 vor " +
                  archive + ".\n");
    // The year the hints name fits both members. (One tariff for all, so
    // that no call of 2000 is an estimate.)
    const RunResult fitting = RunDurvo(
        dir.path(), {"--jahr", "2000", "--tarif", "1996", archive});
    EXPECT_EQ(fitting.err, "") << fitting.err;
    const RunResult one_off = RunDurvo(
        dir.path(), {"--jahr", "1999", "--tarif", "1996", archive});
    EXPECT_EQ(one_off.err,
              "durvo2: Warnung: der letzte Anruf in " + archive +
                  ":a.log wurde ins Jahr 1999 gezaehlt, die Datei aber 2000 "
                  "zuletzt geaendert. Fehlt ein Jahr? Dann setzt --jahr 2000 "
                  "vor " +
                  archive + " das Jahr des ersten Anrufs im Archiv.\n" +
                  "durvo2: Warnung: der letzte Anruf in " + archive +
                  ":b.log wurde ins Jahr 2000 gezaehlt, die Datei aber 2001 "
                  "zuletzt geaendert. Fehlt ein Jahr? Dann setzt --jahr 2000 "
                  "vor " +
                  archive + " das Jahr des ersten Anrufs im Archiv.\n");
  }
}

// A log that steps back in time (logs pasted together in the wrong order)
// is named once, with where it steps back; the year is counted as ever.
// A duration that cannot be read is charged as 0 s and named, in the
// warnings, the summary and the page.
TEST(ArchiveEndToEnd, BackwardDatesAndUnreadableDurationsAreNamed) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("pasted.log",
            Call(year{1996} / 8 / 10) + Call(year{1996} / 8 / 12, "--:--") +
                Call(year{1996} / 3 / 5) + Call(year{1996} / 3 / 6, "x:00") +
                Call(year{1996} / 3 / 7, "??:??"));
  const RunResult run = RunDurvo(
      dir.path(),
      {"--summary", "--html", "page.html", "--csv", "out.csv", "pasted.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err,
            "durvo2: Warnung: 3 Anrufe in pasted.log haben eine unlesbare "
            "Dauer und wurden mit 0 s berechnet (Zeilen 8, 16, 20).\n"
            "durvo2: Warnung: in pasted.log liegt das Datum von 1 Anruf vor "
            "dem des Anrufs davor (Zeile 9); das Jahr wurde dort nicht "
            "weitergezaehlt.\n");
  const CsvTable csv = ParseCsv(ReadFile("out.csv"));
  ASSERT_EQ(csv.rows.size(), 6u);
  for (const std::size_t row : {2, 4, 5}) {
    EXPECT_EQ(csv.rows[row][7], "0") << row;  // sekunden
  }
  EXPECT_NE(run.out.find("\nDauer unlesbar, mit 0 s                3\n"
                         "Dauer unlesbar in pasted.log: Zeilen 8, 16, 20\n"),
            std::string::npos)
      << run.out;
  const std::string page = ReadFile("page.html");
  EXPECT_NE(page.find("pasted.log"), std::string::npos);
  EXPECT_NE(page.find("Zeilen 8, 16, 20"), std::string::npos) << page;
}

}  // namespace
}  // namespace durvo::testing
