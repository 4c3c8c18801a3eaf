// --month and --summary: what a month cost, and where the money went.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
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

const std::string kTable = CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});

// Three calls: one in October, one that begins on Saturday 30 November at
// 23:50 and ends on Sunday 1 December, one in December.
const std::string kLog = CrLf({
    "+ 15 Oct 10:00:00 XEN  Mailing to 2:240/1",
    "+ 15 Oct 10:00:01 XEN  Dialling 0221-4711",
    "+ 15 Oct 10:00:30 XEN  Connected at 28800/V.34",
    "+ 15 Oct 10:02:30 XEN  Connection closed after 2:00 min",
    "+ 30 Nov 23:50:00 XEN  Mailing to 2:240/2",
    "+ 30 Nov 23:50:01 XEN  Dialling 0221-4712",
    "+ 30 Nov 23:50:30 XEN  Connected at 28800/V.34",
    "+ 01 Dec 00:20:30 XEN  Connection closed after 30:00 min",
    "+ 05 Dec 12:00:00 XEN  Mailing to 2:240/3",
    "+ 05 Dec 12:00:01 XEN  Dialling 0221-4713",
    "+ 05 Dec 12:00:30 XEN  Connected at 28800/V.34",
    "+ 05 Dec 12:01:30 XEN  Connection closed after 1:00 min",
});

// The midnight call belongs to the month it began in and is charged whole:
// 1800 s on the Sunday (the closing line's date) from hour 23, 240 s a
// unit, so 8 units.
const std::string kMidnightEntry = CrLf({
    "Sonntag + 30 Nov 23:50:00 XEN  Mailing to 2:240/2",
    "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Wochenende",
    "Dauer 1800 sec Kosten --> 0.96 DM",
    "",
});
// Thursday 5 December at 12:00, 60 s at 90 s a unit: one unit.
const std::string kDecemberEntry = CrLf({
    "Donnerstag + 05 Dec 12:00:00 XEN  Mailing to 2:240/3",
    "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
    "Dauer   60 sec Kosten --> 0.12 DM",
    "",
});

std::string Report(const std::string& entries, const char* total) {
  return kReportHeader + entries +
         CrLf({" ", std::string("Die Gesamtkosten betragen --->  ") + total +
                        " DM"});
}

TEST(MonthEndToEnd, OnlyCallsBegunInTheMonthAreCharged) {
  struct Case {
    std::vector<std::string> arguments;
    std::string report;
    std::string console_line;
  };
  const Case cases[] = {
      {{"--month", "Nov", "mailer.log"}, Report(kMidnightEntry, "0.96"),
       "Nur die Anrufe aus dem Monat Nov (--month).\n"},
      {{"--month=11", "mailer.log"}, Report(kMidnightEntry, "0.96"),
       "Nur die Anrufe aus dem Monat Nov (--month).\n"},
      {{"--month", "12", "mailer.log"}, Report(kDecemberEntry, "0.12"),
       "Nur die Anrufe aus dem Monat Dez (--month).\n"},
      {{"--month", "Feb", "mailer.log"}, Report("", "0.00"),
       "Nur die Anrufe aus dem Monat Feb (--month).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("mailer.log", kLog);
    const RunResult run = RunDurvo(dir.path(), c.arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    // Right after the index message, so that a month's report is never
    // taken for the whole log's.
    EXPECT_TRUE(run.out.starts_with(
        "Einen Augenblick Geduld... der Index wird aufgebaut\n" +
        c.console_line))
        << run.out;
  }
}

TEST(MonthEndToEnd, InvalidMonthTouchesNothing) {
  for (const char* month : {"Foo", "Novem", "0", "13", "1x", ""}) {
    SCOPED_TRACE(month);
    TempDir dir;
    fs::create_directory("run");
    const RunResult run = RunDurvo(dir.path() / "run",
                                   {"--month", month, "mailer.log"},
                                   {.output_dir = dir.path()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, std::string("durvo2: ungueltiger Monat '") + month +
                           "' fuer --month (Jan ... Dez, Januar ... "
                           "Dezember oder 1 ... 12; mit --jahr auch JJJJ-MM, "
                           "MM.JJJJ, MM/JJJJ oder Nov JJJJ)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(dir.path() / "run"));
  }
}

// Two logs of different years, each with its --jahr: a.log from October
// 1995 into January 1996, b.log of November 1996. A month of a year takes
// only the calls of that month counted into that year; the month alone
// takes it in every year, as before.
const std::string kYearsTable =
    CrLf({"CITY", "0221", "R50", "0228", "R200", "FERN", "ENDE"});
const std::string kLog1995 = CrLf({
    "+ 16 Oct 10:00:00 XEN  Mailing to 2:240/1",
    "+ 16 Oct 10:00:01 XEN  Dialling 0221-4711",
    "+ 16 Oct 10:00:30 XEN  Connected at 28800/V.34",
    "+ 16 Oct 10:02:30 XEN  Connection closed after 2:00 min",
    "+ 14 Nov 10:00:00 XEN  Mailing to 2:240/2",
    "+ 14 Nov 10:00:01 XEN  Dialling 0221-4712",
    "+ 14 Nov 10:00:30 XEN  Connected at 28800/V.34",
    "+ 14 Nov 10:10:30 XEN  Connection closed after 10:00 min",
    "+ 18 Nov 19:00:00 XEN  Mailing to 2:240/3",
    "+ 18 Nov 19:00:01 XEN  Dialling 0228-4713",
    "+ 18 Nov 19:00:30 XEN  Connected at 28800/V.34",
    "+ 18 Nov 19:10:30 XEN  Connection closed after 10:00 min",
    "+ 05 Jan 10:00:00 XEN  Mailing to 2:240/4",
    "+ 05 Jan 10:00:01 XEN  Dialling 0221-4714",
    "+ 05 Jan 10:00:30 XEN  Connected at 28800/V.34",
    "+ 05 Jan 10:10:30 XEN  Connection closed after 10:00 min",
});
const std::string kLog1996 = CrLf({
    "+ 12 Nov 10:00:00 XEN  Mailing to 2:240/5",
    "+ 12 Nov 10:00:01 XEN  Dialling 0221-4715",
    "+ 12 Nov 10:00:30 XEN  Connected at 28800/V.34",
    "+ 12 Nov 10:10:30 XEN  Connection closed after 10:00 min",
});

TEST(MonthEndToEnd, AMonthOfAYearTakesOnlyTheCallsCountedIntoIt) {
  // Tuesday 14 November 1995, 10:00, in the tariff of 1995: 600 s at 360 s
  // a unit in the city, 2 units of 0.23 DM.
  const std::string tuesday_1995 = CrLf({
      "Dienstag + 14 Nov 10:00:00 XEN  Mailing to 2:240/2",
      "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
      "Dauer  600 sec Kosten --> 0.46 DM",
      "",
  });
  // Saturday 18 November 1995, 19:00: 600 s at 120 s a unit in the
  // region, 6 units.
  const std::string saturday_1995 = CrLf({
      "Samstag + 18 Nov 19:00:00 XEN  Mailing to 2:240/3",
      "Gew\x84" "hlte Vorwahl: 0228 Tarif: R50 Wochenende",
      "Dauer  600 sec Kosten --> 1.38 DM",
      "",
  });
  // Tuesday 12 November 1996, 10:00, in the tariff of 1 July 1996: 600 s
  // at 90 s a unit, 7 units of 0.12 DM.
  const std::string tuesday_1996 = CrLf({
      "Dienstag + 12 Nov 10:00:00 XEN  Mailing to 2:240/5",
      "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
      "Dauer  600 sec Kosten --> 0.84 DM",
      "",
  });
  const std::string no_call =
      "durvo2: Warnung: die Auswahl --month 1995-12 enthaelt keinen "
      "einzigen Anruf.\n";
  const struct {
    const char* month;
    std::string report;
    const char* note;
    const char* selection;  // the JSON document's "auswahl"
    std::string err;
  } cases[] = {
      {"1995-11", Report(tuesday_1995 + saturday_1995, "1.84"),
       "November 1995", "November 1995", ""},
      {"Nov 1995", Report(tuesday_1995 + saturday_1995, "1.84"),
       "November 1995", "November 1995", ""},
      {"11/1996", Report(tuesday_1996, "0.84"), "November 1996",
       "November 1996", ""},
      {"Nov", Report(tuesday_1995 + saturday_1995 + tuesday_1996, "2.68"),
       "Nov", "Nov", ""},
      {"Dezember 1995", Report("", "0.00"), "Dezember 1995", "Dezember 1995",
       no_call},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month);
    TempDir dir;
    WriteFile("durvo.cfg", kYearsTable);
    WriteFile("a.log", kLog1995);
    WriteFile("b.log", kLog1996);
    const RunResult run = RunDurvo(
        dir.path(), {"--jahr", "1995", "a.log", "--jahr", "1996", "b.log",
                     "--month", c.month, "--json", "out.json"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    EXPECT_TRUE(run.out.starts_with(
        std::string("Einen Augenblick Geduld... der Index wird aufgebaut\n"
                    "Nur die Anrufe aus dem Monat ") +
        c.note + " (--month).\n"))
        << run.out;
    EXPECT_NE(ReadFile("out.json").find(
                  std::string("\"auswahl\": \"Nur die Anrufe aus dem Monat ") +
                  c.selection + "\",\n"),
              std::string::npos);
  }
}

// Every echo of the month is German: the listing's note, the JSON
// document's "auswahl" and the warning of a month without a call, in which
// it is an option to type again. "Mär" is the tool's own word, with its
// umlaut where the locale shows one and "Maer" elsewhere, which --month
// takes back.
TEST(MonthEndToEnd, TheMonthIsEchoedInGerman) {
  const struct {
    std::vector<std::string> arguments;
    const char* locale;
    const char* note;  // after "Nur die Anrufe aus dem Monat "
    const char* selection;  // the JSON document's, always UTF-8
    const char* err;
  } cases[] = {
      {{"--month", "Dec"}, "LC_ALL=C", "Dez", "Dez", ""},
      {{"--month", "12"}, "LC_ALL=C", "Dez", "Dez", ""},
      {{"--month", "Oct"}, "LC_ALL=C", "Okt", "Okt", ""},
      {{"--month", "Mar"}, "LC_ALL=C", "Maer", "M\xC3\xA4r",
       "durvo2: Warnung: die Auswahl --month Maer enthaelt keinen einzigen "
       "Anruf.\n"},
      // The option the warning names, typed again.
      {{"--month", "Maer"}, "LC_ALL=C", "Maer", "M\xC3\xA4r",
       "durvo2: Warnung: die Auswahl --month Maer enthaelt keinen einzigen "
       "Anruf.\n"},
      {{"--month", "Mar"}, "LC_ALL=C.UTF-8", "M\xC3\xA4r", "M\xC3\xA4r",
       "durvo2: Warnung: die Auswahl --month M\xC3\xA4r enth\xC3\xA4lt keinen "
       "einzigen Anruf.\n"},
      {{"--month", "May", "--von", "01.05."}, "LC_ALL=C", "Mai",
       "Mai; Nur die Anrufe ab dem 01.05. (--von).",
       "durvo2: Warnung: die Auswahl --month Mai --von 01.05. enthaelt "
       "keinen einzigen Anruf.\n"},
      {{"--month", "Dez 1996"}, "LC_ALL=C", "Dezember 1996", "Dezember 1996",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments) + " " + c.locale);
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("mailer.log", kLog);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--json", "out.json", "mailer.log"});
    const RunResult run =
        RunDurvo(dir.path(), arguments, {.environment = {c.locale}});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(run.out.starts_with(
        std::string("Einen Augenblick Geduld... der Index wird aufgebaut\n"
                    "Nur die Anrufe aus dem Monat ") +
        c.note + " (--month).\n"))
        << run.out;
    EXPECT_NE(ReadFile("out.json").find(
                  std::string("\"auswahl\": \"Nur die Anrufe aus dem Monat ") +
                  c.selection + "\",\n"),
              std::string::npos);
  }
}

// A summary table's rows by their first field: the other fields as the
// summary shows them, split at blanks.
using SummaryRows = std::map<std::string, std::vector<std::string>>;

SummaryRows SummaryTable(const std::string& listing, std::string_view heading) {
  SummaryRows rows;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line) && !line.starts_with(heading)) {
  }
  while (std::getline(lines, line) && !line.empty()) {
    std::istringstream fields(line);
    std::string key;
    std::vector<std::string> rest;
    fields >> key;
    for (std::string field; fields >> field;) rest.push_back(field);
    rows[key] = rest;
  }
  return rows;
}

std::string Amount(std::int64_t cents) {
  std::string text = GermanCents(cents);
  text[text.find(',')] = '.';
  return text;
}

std::string Duration(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld",
                static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// The summary of the bundled example against the CSV of the same run,
// added up here call by call: each zone's and month's calls, units,
// seconds and DM, and each row's euro as its DM converted, not a sum of
// rounded amounts. The figures themselves live in examples/expected/.
TEST(SummaryEndToEnd, BundledExampleAddsUpTheCsvsCalls) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const RunResult run = RunDurvo(
      dir.path(),
      {"--summary", "--csv", "out.csv", (kExamples / "mailer.log").string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, ExampleWarnings((kExamples / "mailer.log").string()));
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));

  const CsvTable csv = ParseCsv(ReadFile("out.csv"));
  ASSERT_EQ(csv.error, "");
  ASSERT_FALSE(csv.rows.empty());
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < csv.rows[0].size(); ++i) {
    column[csv.rows[0][i]] = i;
  }
  struct Sums {
    int calls = 0;
    std::int64_t units = 0, seconds = 0, cents = 0;
  };
  std::map<std::string, Sums> by_zone, by_month;
  Sums all;
  for (std::size_t r = 1; r < csv.rows.size(); ++r) {
    const CsvRow& row = csv.rows[r];
    if (row.at(column.at("status")) != "berechnet") continue;
    const std::optional<std::int64_t> cents =
        Cents(row.at(column.at("kosten_dm")));
    ASSERT_TRUE(cents.has_value());
    // German, as standard output shows them outside a UTF-8 locale.
    static constexpr const char* kMonthNames[] = {"Jan", "Feb", "Maer", "Apr",
                                                  "Mai", "Jun", "Jul",  "Aug",
                                                  "Sep", "Okt", "Nov",  "Dez"};
    const int month = std::stoi(row.at(column.at("datum")).substr(5, 2));
    for (Sums* sums : {&by_zone[row.at(column.at("zone"))],
                       &by_month[kMonthNames[month - 1]], &all}) {
      ++sums->calls;
      sums->units += std::stoll(row.at(column.at("einheiten")));
      sums->seconds += std::stoll(row.at(column.at("sekunden")));
      sums->cents += *cents;
    }
  }
  EXPECT_EQ(all.cents, ExpectedExampleTotal());

  SummaryRows zones;
  for (const auto& [zone, sums] : by_zone) {
    zones[zone] = {std::to_string(sums.calls), std::to_string(sums.units),
                   Duration(sums.seconds), Amount(sums.cents),
                   Amount(EuroCents(sums.cents))};
  }
  zones["Summe"] = {std::to_string(all.calls), std::to_string(all.units),
                    Duration(all.seconds), Amount(all.cents),
                    Amount(EuroCents(all.cents))};
  EXPECT_EQ(SummaryTable(run.out, "Zone "), zones);

  SummaryRows months;
  for (const auto& [month, sums] : by_month) {
    months[month] = {std::to_string(sums.calls), Amount(sums.cents),
                     Amount(EuroCents(sums.cents))};
  }
  EXPECT_EQ(SummaryTable(run.out, "Monat "), months);
}

// The summary's own words in the locale's form, to a file as to a
// screen: a coloured listing in a file shows every byte as its code page
// 437 glyph, as a screen does, and must not turn UTF-8 into two glyphs.
TEST(SummaryEndToEnd, OwnWordsInTheFormOfTheLocale) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const struct {
    const char* locale;
    const char* colour;
    const char* words;
  } cases[] = {
      {"LC_ALL=C.UTF-8", "--color=never", "\nunvollst\xC3\xA4ndig, \xC3\xBC"},
      {"LC_ALL=C.UTF-8", "--color=always", "\nunvollst\xC3\xA4ndig, \xC3\xBC"},
      {"LC_ALL=C", "--color=never", "\nunvollstaendig, ue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.colour);
    const RunResult run =
        RunDurvo(dir.path(),
                 {"-q", "--summary", c.colour,
                  (kExamples / "mailer.log").string()},
                 {.environment = {c.locale}});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find(c.words), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace durvo::testing
