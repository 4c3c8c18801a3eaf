// --jahr, the calendar of another year than 1996, and --von and --bis, the
// days a run looks at. With --jahr each call takes the tariff of its day;
// where only the calendar is at stake, --tarif 1996 holds the tariff still.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/bundled_example.h"
#include "support/csv_reader.h"
#include "support/report_pieces.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kTable =
    CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
const std::string kIndexLine =
    "Einen Augenblick Geduld... der Index wird aufgebaut\n";
const std::string kTotalLine =
    "Die Gesamtkosten betragen --------------------------------->  ";

std::string Report(const std::string& entries, std::string_view total) {
  return kReportHeader + entries +
         CrLf({" ", "Die Gesamtkosten betragen --->  " + std::string(total) +
                        " DM"});
}

// A report entry of a call to 0221.
std::string Entry(std::string_view weekday, std::string_view mailing_line,
                  std::string_view tariff, std::string_view seconds,
                  std::string_view cost) {
  return CrLf({std::string(weekday) + " " + std::string(mailing_line),
               "Gew\x84hlte Vorwahl: 0221 Tarif: CITY " + std::string(tariff),
               "Dauer " + std::string(seconds) + " sec Kosten --> " +
                   std::string(cost) + " DM",
               ""});
}

// The CSV a run wrote, without its header; a malformed file fails.
std::vector<CsvRow> CsvRows(const fs::path& path) {
  const CsvTable table = ParseCsv(ReadFile(path));
  EXPECT_EQ(table.error, "");
  if (table.rows.empty()) return {};
  return {table.rows.begin() + 1, table.rows.end()};
}

// The datum, wochentag, tarif and kosten_dm of each row.
std::vector<std::string> DatesAndDays(const std::vector<CsvRow>& rows) {
  std::vector<std::string> fields;
  for (const CsvRow& row : rows) {
    fields.push_back(row[0] + " " + row[2] + " " + row[6] + " " + row[9]);
  }
  return fields;
}

// ---------------------------------------------------------------------------
// --jahr

// The example's dates are all of one year and in order but for a step
// back from December to July, which is less than half a year: with --jahr
// 1996 every date is the 1996 date it always was. Held to the tariff of
// 1996, as a run without --jahr is, nothing changes but the note.
TEST(CalendarYearEndToEnd, TheExamplesOwnYearChangesOnlyWhatTheAmendmentChanged) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const RunResult plain =
      RunDurvo(dir.path(), {"--csv", "plain.csv", "mailer.log"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  const std::string expected_console =
      ReadFile(kExamples / "expected" / "console.txt");
  // After the total, before the closing steps' empty line; then the days
  // the log's calls were counted with.
  const auto listing = [&](std::string_view tariffs) {
    return expected_console.substr(0, expected_console.size() - 1) +
           "Kalenderjahr 1996 (--jahr); gerechnet " + std::string(tariffs) +
           ".\nmailer.log: 02.01.1996 bis 03.07.1996\n\n\n";
  };
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--jahr", "1996", "--tarif", "1996", "--csv",
                                 "out.csv", "mailer.log"},
        std::vector<std::string>{"mailer.log", "--csv=out.csv", "--year=1996",
                                 "--tarif=1996"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, ExampleWarnings());
    EXPECT_EQ(ReadFile("kosten.txt"),
              ReadFile(kExamples / "expected" / "kosten.txt"));
    EXPECT_EQ(ReadFile("out.csv"), ReadFile("plain.csv"));
    EXPECT_EQ(run.out, listing("mit dem Tarif 1996"));
  }

  // By the tariff of each day the calls from 1 July on take 1996-07, whose
  // CITY units are those of 1996; the example's three such calls are all
  // CITY, so no figure changes and nothing is estimated. But its holidays
  // have a table of their own, and Silvester is one: the entries of 25 and
  // 31 December name it. Besides, only the sheet named in the CSV and the
  // note tell them apart.
  const RunResult run = RunDurvo(
      dir.path(), {"--jahr", "1996", "--csv", "out.csv", "mailer.log"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, ExampleWarnings());
  std::string report = ReadFile(kExamples / "expected" / "kosten.txt");
  for (const std::string_view entry :
       {"+ 25 Dec 11:00:00 XEN  Mailing to 2:2426/1010\r\n"
        "Gew\x84hlte Vorwahl: 0221 Tarif: CITY Wochenende",
        "+ 31 Dec 11:00:00 XEN  Mailing to 2:2426/1010\r\n"
        "Gew\x84hlte Vorwahl: 0221 Tarif: CITY Werktag"}) {
    const std::size_t at = report.find(entry);
    ASSERT_NE(at, std::string::npos) << entry;
    const std::size_t name = report.find(" Tarif: CITY ", at) + 13;
    report.replace(name, entry.size() - (name - at), "Feiertag");
  }
  EXPECT_EQ(ReadFile("kosten.txt"), report);
  EXPECT_EQ(run.out, listing("mit den Tarifen 1996 und 1996-07"));
  const std::vector<CsvRow> plain_rows = CsvRows("plain.csv");
  const std::vector<CsvRow> rows = CsvRows("out.csv");
  ASSERT_EQ(rows.size(), plain_rows.size());
  int of_july = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 14u) << i;
    // datum to kosten_eur, every figure of the call; the day type's name
    // but on the two holidays of December.
    CsvRow expected(plain_rows[i].begin(), plain_rows[i].begin() + 12);
    if (expected[0] == "1996-12-25" || expected[0] == "1996-12-31") {
      expected[6] = "Feiertag";
    }
    EXPECT_EQ(CsvRow(rows[i].begin(), rows[i].begin() + 12), expected) << i;
    if (rows[i][12] == "1996-07-01") {
      ++of_july;
      EXPECT_GE(rows[i][0], "1996-07-01") << i;
      EXPECT_EQ(rows[i][5], "CITY") << i;
    } else {
      EXPECT_EQ(rows[i][12], plain_rows[i][12]) << i;
    }
    EXPECT_EQ(rows[i][13], "") << i;
  }
  EXPECT_EQ(of_july, 3);  // 25 and 31 December, 3 July
}

const std::vector<std::string> kDecemberCall = {
    "+ 31 Dec 23:50:00 XEN  Mailing to 2:240/1",
    "+ 31 Dec 23:50:01 XEN  Dialling 0221-4711",
    "+ 31 Dec 23:50:30 XEN  Connected at 28800/V.34",
    "+ 01 Jan 00:20:30 XEN  Connection closed after 30:00 min",
};
const std::vector<std::string> kJanuaryCalls = {
    "+ 02 Jan 12:00:00 XEN  Mailing to 2:240/2",
    "+ 02 Jan 12:00:01 XEN  Dialling 0221-4712",
    "+ 02 Jan 12:00:30 XEN  Connected at 28800/V.34",
    "+ 02 Jan 12:02:30 XEN  Connection closed after 2:00 min",
    "+ 04 Jan 12:00:00 XEN  Mailing to 2:240/3",
    "+ 04 Jan 12:00:01 XEN  Dialling 0221-4713",
    "+ 04 Jan 12:00:30 XEN  Connected at 28800/V.34",
    "+ 04 Jan 12:02:30 XEN  Connection closed after 2:00 min",
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The calls across a year end, worked out by hand. The first is begun on
// 31 December at 23:50 and closed on 1 January, whose date decides the day
// type: at hour 23 CITY has 240 s units on any day, so 1800 s make 8 units,
// 0.96 DM. The other two take 120 s at noon: 2 units (0.24 DM) at a working
// day's 90 s, 1 unit (0.12 DM) at a weekend's 150 s.
//
// With --jahr 1996 the January dates are of 1997: 1 January 1997 (a
// Wednesday) is a holiday, 2 January a Thursday, 4 January a Saturday.
// Functions, not constants: kReportHeader is set up in another file.
std::string ReportOf1997() {
  return Report(
      Entry("Mittwoch", kDecemberCall[0], "Feiertag", "1800", "0.96") +
          Entry("Donnerstag", kJanuaryCalls[0], "Werktag", " 120", "0.24") +
          Entry("Samstag", kJanuaryCalls[4], "Wochenende", " 120", "0.12"),
      "1.32");
}
// Without it they are of 1996: 1 January 1996 (a Monday) is a holiday, 2
// January a Tuesday, 4 January a Thursday.
std::string ReportOf1996() {
  return Report(
      Entry("Montag", kDecemberCall[0], "Wochenende", "1800", "0.96") +
          Entry("Dienstag", kJanuaryCalls[0], "Werktag", " 120", "0.24") +
          Entry("Donnerstag", kJanuaryCalls[4], "Werktag", " 120", "0.24"),
      "1.44");
}

TEST(CalendarYearEndToEnd, TheYearMovesOnFromDecemberToJanuary) {
  const std::vector<std::string> rows_of_1997 = {
      "1996-12-31 Mittwoch Feiertag 0.96",
      "1997-01-02 Donnerstag Werktag 0.24",
      "1997-01-04 Samstag Wochenende 0.12",
  };
  // From 31 December 1996 on, the tariff of 1 July 1996 holds, whose
  // holidays (1 January, on which the December call closes) have a table
  // of their own, with a CITY call's units of the weekend.
  const std::string note_1997 =
      "Kalenderjahre 1996 bis 1997 (--jahr); gerechnet mit dem Tarif "
      "1996-07.\n";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* stdin_file;
    std::string report;
    std::vector<std::string> rows;
    std::string listing_end;
  } cases[] = {
      {"one log",
       {"--jahr", "1996", "turn.log"},
       nullptr,
       ReportOf1997(),
       rows_of_1997,
       "1.32 DM\n\n" + note_1997 + "turn.log: 31.12.1996 bis 04.01.1997\n\n\n"},
      // The count runs on from one log to the next.
      {"two logs",
       {"december.log", "--jahr", "1996", "january.log"},
       nullptr,
       ReportOf1997(),
       rows_of_1997,
       "1.32 DM\n\n" + note_1997 +
           "december.log: 31.12.1996 bis 31.12.1996\n"
           "january.log: 02.01.1997 bis 04.01.1997\n\n\n"},
      {"December from standard input",
       {"-", "january.log", "--year=1996"},
       "december.log",
       ReportOf1997(),
       rows_of_1997,
       "1.32 DM\n\n" + note_1997 +
           "die Standardeingabe: 31.12.1996 bis 31.12.1996\n"
           "january.log: 02.01.1997 bis 04.01.1997\n\n\n"},
      {"without --jahr",
       {"turn.log"},
       nullptr,
       ReportOf1996(),
       {"1996-12-31 Montag Wochenende 0.96", "1996-01-02 Dienstag Werktag 0.24",
        "1996-01-04 Donnerstag Werktag 0.24"},
       "1.44 DM\n\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("turn.log", Joined(kDecemberCall) + Joined(kJanuaryCalls));
    WriteFile("december.log", Joined(kDecemberCall));
    WriteFile("january.log", Joined(kJanuaryCalls));
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--csv", "out.csv"});
    RunOptions options;
    if (c.stdin_file != nullptr) options.stdin_path = c.stdin_file;
    const RunResult run = RunDurvo(dir.path(), arguments, options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    EXPECT_EQ(DatesAndDays(CsvRows("out.csv")), c.rows);
    EXPECT_TRUE(run.out.ends_with(kTotalLine + c.listing_end)) << run.out;
  }
}

// 1.32 DM as the report has it, by the month each call began in: 0.96 DM in
// December 1996, 0.24 + 0.12 = 0.36 DM in January 1997. In euro 0.96 /
// 1.95583 = 0.491 and 0.36 / 1.95583 = 0.184.
TEST(CalendarYearEndToEnd, SummaryMonthsCarryTheirYears) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("turn.log", Joined(kDecemberCall) + Joined(kJanuaryCalls));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1996", "--summary", "turn.log"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find("Monat       Anrufe          DM        EUR*\n"
                         "Dez 1996         1        0.96        0.49\n"
                         "Jan 1997         2        0.36        0.18\n"
                         "\n"),
            std::string::npos)
      << run.out;
  // The calendar note comes right after the total, before the summary.
  EXPECT_NE(run.out.find(kTotalLine +
                         "1.32 DM\n\nKalenderjahre 1996 bis 1997 (--jahr); "
                         "gerechnet mit dem Tarif 1996-07.\nturn.log: "
                         "31.12.1996 bis 04.01.1997\n\nZusammenfassung\n"),
            std::string::npos)
      << run.out;
}

// The calls a run passes over still count for the years: January's calls
// stay in 1997 when December's is left out.
TEST(CalendarYearEndToEnd, PassedOverCallsCountForTheYears) {
  const std::string january_1997 = Report(
      Entry("Donnerstag", kJanuaryCalls[0], "Werktag", " 120", "0.24") +
          Entry("Samstag", kJanuaryCalls[4], "Wochenende", " 120", "0.12"),
      "0.36");
  // The listing names the calendar years of the calls the run looked at,
  // not of those it passed over.
  const struct {
    std::vector<std::string> arguments;
    std::string report;
    std::string note;  // empty: none, as without --jahr
  } cases[] = {
      {{"--jahr", "1996", "--month", "Jan"}, january_1997, "Kalenderjahr 1997"},
      {{"--jahr", "1996", "--von", "01.01.1997"}, january_1997,
       "Kalenderjahr 1997"},
      {{"--jahr", "1996", "--von", "1997-01-02", "--bis", "04.01.1997"},
       january_1997, "Kalenderjahr 1997"},
      // 31.12. is of the --jahr year, 1996: the January calls lie after it.
      // The December call ends on 1 January 1997, whose calendar gives its
      // day type: both years are used.
      {{"--jahr", "1996", "--bis", "31.12."},
       Report(Entry("Mittwoch", kDecemberCall[0], "Feiertag", "1800", "0.96"),
              "0.96"),
       "Kalenderjahre 1996 bis 1997"},
      // Without --jahr every date is of 1996, and January comes before
      // December.
      {{"--bis", "31.12."}, ReportOf1996(), ""},
      {{"--von", "02.01.", "--bis", "04.01."},
       Report(
           Entry("Dienstag", kJanuaryCalls[0], "Werktag", " 120", "0.24") +
               Entry("Donnerstag", kJanuaryCalls[4], "Werktag", " 120", "0.24"),
           "0.48"),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("turn.log", Joined(kDecemberCall) + Joined(kJanuaryCalls));
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("turn.log");
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    if (c.note.empty()) {
      EXPECT_EQ(run.out.find("Kalenderjahr"), std::string::npos) << run.out;
    } else {
      // All its calls lie in the time of the tariff of 1 July 1996.
      EXPECT_NE(run.out.find("\n" + c.note +
                             " (--jahr); gerechnet mit dem Tarif 1996-07.\n"),
                std::string::npos)
          << run.out;
    }
  }
}

// One call of 2:00 at noon on `date`, to 0221: CITY at 90 s on a working
// day (2 units, 0.24 DM), 150 s on a weekend or holiday (1 unit, 0.12 DM).
std::string NoonCall(std::string_view date) {
  const std::string at = "+ " + std::string(date) + " 12:0";
  return CrLf({at + "0:00 XEN  Mailing to 2:240/1",
               at + "0:01 XEN  Dialling 0221-4711",
               at + "0:30 XEN  Connected at 28800/V.34",
               at + "2:30 XEN  Connection closed after 2:00 min"});
}

TEST(CalendarYearEndToEnd, TheYearDecidesWeekdayAndHoliday) {
  const struct {
    const char* date;
    std::vector<std::string> options;
    std::string csv_row;  // datum, wochentag, tarif, kosten_dm
  } cases[] = {
      {"02 Jan", {}, "1996-01-02 Dienstag Werktag 0.24"},
      {"02 Jan", {"--jahr", "1999"}, "1999-01-02 Samstag Wochenende 0.12"},
      {"02 Jan", {"--jahr", "1997"}, "1997-01-02 Donnerstag Werktag 0.24"},
      // Easter Monday in 1996, a Tuesday after Easter in 1997; Easter
      // Monday 1997 was 31 March.
      {"08 Apr", {}, "1996-04-08 Montag Wochenende 0.12"},
      {"08 Apr", {"--jahr", "1997"}, "1997-04-08 Dienstag Werktag 0.24"},
      {"31 Mar", {"--jahr", "1997"}, "1997-03-31 Montag Wochenende 0.12"},
      // 17 June, a holiday until 1990: a Friday in 1988.
      {"17 Jun", {}, "1996-06-17 Montag Werktag 0.24"},
      {"17 Jun", {"--jahr", "1988"}, "1988-06-17 Freitag Wochenende 0.12"},
      {"31 Oct", {"--jahr", "2017"}, "2017-10-31 Dienstag Wochenende 0.12"},
      {"31 Oct", {"--jahr", "2018"}, "2018-10-31 Mittwoch Werktag 0.24"},
      // No 29 February in 1999: a damaged date, no datum in the CSV, no
      // holiday, and the weekday the congruence gives, that of 1 March.
      {"29 Feb", {}, "1996-02-29 Donnerstag Werktag 0.24"},
      {"29 Feb", {"--jahr", "1999"}, " Montag Werktag 0.24"},
      {"29 Feb", {"--jahr", "2000"}, "2000-02-29 Dienstag Werktag 0.24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " +
                 ::testing::PrintToString(c.options));
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("call.log", NoonCall(c.date));
    std::vector<std::string> arguments = c.options;
    // Held to one tariff, the cost shows the day type, whatever the year's
    // tariff would be.
    if (!c.options.empty()) {
      arguments.insert(arguments.end(), {"--tarif", "1996"});
    }
    arguments.insert(arguments.end(), {"--csv", "out.csv", "call.log"});
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(DatesAndDays(CsvRows("out.csv")),
              std::vector<std::string>{c.csv_row});
    // The report says the same.
    const std::string weekday = c.csv_row.substr(c.csv_row.find(' ') + 1);
    const std::string report = ReadFile("kosten.txt");
    EXPECT_TRUE(report.starts_with(
        kReportHeader + weekday.substr(0, weekday.find(' ')) + " + " + c.date))
        << report;
    // With --jahr the note, and the log's day where the year has it.
    std::string listing_end = "\n\n\n";
    if (!c.options.empty()) {
      std::string day;
      if (!c.csv_row.starts_with(' ')) {
        day = c.csv_row.substr(8, 2) + "." + c.csv_row.substr(5, 2) + "." +
              c.csv_row.substr(0, 4);
        day = "call.log: " + day + " bis " + day + "\n";
      }
      listing_end = "\n\nKalenderjahr " + c.options[1] +
                    " (--jahr); gerechnet mit dem Tarif 1996.\n" + day + "\n\n";
    }
    EXPECT_TRUE(run.out.ends_with(listing_end)) << run.out;
  }
}

// A call on a date the year does not have names no day of any range.
TEST(CalendarYearEndToEnd, AMissingLeapDayIsInNoRange) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("call.log", NoonCall("29 Feb"));
  const RunResult run = RunDurvo(
      dir.path(),
      {"--jahr", "1999", "--von", "01.02.", "--bis", "31.03.", "call.log"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("kosten.txt"), Report("", "0.00"));
}

// ---------------------------------------------------------------------------
// --von and --bis on the bundled example

// The blocks of the expected report between its header and its total, in
// order: each entry and each notice is four lines.
std::vector<std::string> ExampleBlocks() {
  const std::string report = ReadFile(kExamples / "expected" / "kosten.txt");
  const std::size_t total = report.rfind(" \r\nDie Gesamtkosten betragen --->");
  EXPECT_TRUE(report.starts_with(kReportHeader));
  EXPECT_NE(total, std::string::npos);
  const std::string body = report.substr(
      kReportHeader.size(), total - std::min(total, kReportHeader.size()));
  std::vector<std::string> blocks;
  std::size_t begin = 0;
  while (begin < body.size()) {
    std::size_t end = begin;
    for (int line = 0; line < 4; ++line) end = body.find("\r\n", end) + 2;
    blocks.push_back(body.substr(begin, end - begin));
    begin = end;
  }
  return blocks;
}

// What an entry block of the report charges ("Kosten --> 0.24 DM"); a
// notice charges nothing.
std::int64_t BlockCents(const std::string& block) {
  static constexpr std::string_view kCost = "Kosten --> ";
  const std::size_t at = block.find(kCost);
  if (at == std::string::npos) return 0;
  const std::size_t begin = at + kCost.size();
  const std::optional<std::int64_t> cents = Cents(
      std::string_view(block).substr(begin, block.find(" DM", begin) - begin));
  EXPECT_TRUE(cents.has_value()) << block;
  return cents.value_or(0);
}

// The report's blocks, numbered from 0 in the order of the log:
//   0-2 02 Jan      3 03 Jan      4 07 Jan      5-7 05 Jan    8-9 04 Jan
//   10 the notice for 0441, 09 Jan   11 29 Feb   12 12 Mar   13 08 Apr
//   14 09 Apr   15 27 May   16 13 Jun   17 14 Jun   18 15 Jun   19 17 Jun
//   20 18 Jun   21 19 Jun   22 20 Jun   23 24 Jun   24 25 Jun   25 25 Dec
//   26 31 Dec   27 the notice for 02214711, 02 Jul   28 03 Jul
// Each case's total is its blocks' costs added up.
// The 00-49 call of 9 January is passed over without a block. A call
// belongs to the day of its Mailing line: 5 January's call closed on the
// 6th is one of the 5th.
TEST(DateRangeEndToEnd, OnlyTheCallsOfTheDaysInTheRange) {
  const std::vector<std::string> blocks = ExampleBlocks();
  ASSERT_EQ(blocks.size(), 29u);
  const std::string missing =
      "durvo2: Warnung: 1 Anruf wurde nicht berechnet, weil die Vorwahl in "
      "durvo.cfg fehlt: ";
  const struct {
    std::vector<std::string> options;
    std::string notes;  // the listing's lines after the index line
    std::vector<std::size_t> blocks;
    std::string err;
  } cases[] = {
      {{"--von", "02.01.", "--bis", "05.01."},
       "Nur die Anrufe vom 02.01. bis zum 05.01. (--von, --bis).\n",
       {0, 1, 2, 3, 5, 6, 7, 8, 9},
       ""},
      // The notice of 2 July is in the range.
      {{"--von", "25.06"},
       "Nur die Anrufe ab dem 25.06. (--von).\n",
       {24, 25, 26, 27, 28},
       missing + "02214711.\n"},
      // January.
      {{"--bis", "09.01."},
       "Nur die Anrufe bis zum 09.01. (--bis).\n",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       missing + "0441 (256 km von 0221, wohl FERN).\n"},
      {{"--jahr", "1996", "--von", "1996-04-09", "--bis", "20.06.1996"},
       "Nur die Anrufe vom 09.04.1996 bis zum 20.06.1996 (--von, --bis).\n",
       {14, 15, 16, 17, 18, 19, 20, 21, 22},
       ""},
      // The leap day of 1996, alone.
      {{"--von", "29.02.", "--bis", "29.02."},
       "Nur die Anrufe vom 29.02. bis zum 29.02. (--von, --bis).\n",
       {11},
       ""},
      // Both apply: June's calls from the 15th, not December's.
      {{"--bis", "31.12.", "--month", "Jun", "--von", "15.06."},
       "Nur die Anrufe aus dem Monat Jun (--month).\n"
       "Nur die Anrufe vom 15.06. bis zum 31.12. (--von, --bis).\n",
       {18, 19, 20, 21, 22, 23, 24},
       ""},
      // Nothing at all, which the run says.
      {{"--von", "10.01.", "--bis", "28.02."},
       "Nur die Anrufe vom 10.01. bis zum 28.02. (--von, --bis).\n",
       {},
       "durvo2: Warnung: die Auswahl --von 10.01. --bis 28.02. enthaelt "
       "keinen einzigen Anruf.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    std::vector<std::string> arguments = c.options;
    arguments.push_back((kExamples / "mailer.log").string());
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The example's dates step back three times, whatever the range.
    EXPECT_EQ(
        run.err,
        ExampleBackwardDates((kExamples / "mailer.log").string()) + c.err);
    std::string entries;
    std::int64_t cents = 0;
    for (const std::size_t block : c.blocks) {
      entries += blocks[block];
      cents += BlockCents(blocks[block]);
    }
    std::string total = GermanCents(cents);
    total[total.find(',')] = '.';
    EXPECT_EQ(ReadFile("kosten.txt"), Report(entries, total.c_str()));
    // Right after the index line, so that the report of some days is never
    // taken for the whole log's.
    EXPECT_TRUE(run.out.starts_with(kIndexLine + c.notes)) << run.out;
    EXPECT_NE(run.out.find(kTotalLine + total + " DM\n"), std::string::npos)
        << run.out;
  }
}

}  // namespace
}  // namespace durvo::testing
