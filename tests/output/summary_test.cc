// What the end-to-end run of the bundled example cannot show: zones and
// months without calls, a month the log garbled, calls passed over for a
// reason other than an unknown country code, the order of the dearest
// numbers, what the tally does with more keys than it keeps, and figures
// too wide for the columns they usually fit.
#include "output/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "call_outcomes.h"
#include "console/plain_console.h"
#include "console/text_form.h"
#include "log/scan_counts.h"
#include "output/call_outcome.h"
#include "output/tally.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::Date;
using testing::MissingAreaCode;
using testing::PassedOver;

std::string Shown(const Tally& tally, const ScanCounts& scan = {}) {
  std::ostringstream out;
  std::istringstream in;
  {
    PlainConsole console(out, in);
    RunFacts run;
    run.tally = &tally;
    run.scan = scan;
    ShowSummary(console, run);
  }
  return out.str();
}

TEST(SummaryTest, ListsOnlyZonesAndMonthsWithCallsInTheirOwnOrder) {
  Tally tally(/*detailed=*/true);
  // 40000 s at 2.31 s a unit: 17317 units.
  tally.Add(ChargedCall(kWelt4, "00-7-095-4711", 40000));
  tally.Add(MissingAreaCode("040-4711"));
  tally.Add(ChargedCall(kCity, "0221-4711", 125));  // 2 units
  tally.Add(PassedOver(Destination::PassReason::kNoZone, kNoZone, "0221-4711"));
  // A Mailing line whose month is no month: counted apart, not dropped.
  CallOutcome garbled = ChargedCall(kCity, "0221-4711", 125);
  garbled.record.mailing_date = Date("17 J?n");
  garbled.mailing_day = CountedInto(garbled.record.mailing_date, kCalendarYear);
  tally.Add(garbled);
  tally.Add(PassedOver(Destination::PassReason::kUnknownCountryCode, kAusland,
                       "00-49-221-4711"));
  tally.Add(
      PassedOver(Destination::PassReason::kLeftOverZone, kEuro1, "0221-4711"));
  // Tuesday 2 January at 10:00, 90 s a unit: one.
  tally.Add(ChargedCall(kCity, "0221-4711", 60, "02 Jan", "10"));
  ScanCounts scan;
  scan.dial_outs = 11;
  scan.indexed = 8;
  scan.dropped = 1;

  // Euro: DM / 1.95583, rounded like every amount (2078.04 DM is
  // 1062.48498... EUR).
  EXPECT_EQ(
      Shown(tally, scan),
      "Zusammenfassung\n"
      "Zone      Anrufe  Einheiten      Dauer          DM        EUR*\n"
      "CITY           3          5    0:05:10        0.60        0.31\n"
      "WELT4          1      17317   11:06:40     2078.04     1062.48\n"
      "Summe          4      17322   11:11:50     2078.64     1062.79\n"
      "\n"
      "Tarif            ab  Anrufe  Einheiten          DM        EUR*  "
      "geschaetzt\n"
      "1996     01.01.1996       4      17322     2078.64     1062.79     "
      "      0\n"
      "\n"
      "Monat     Anrufe          DM        EUR*\n"
      "Jan            1        0.12        0.06\n"
      "Jun            2     2078.28     1062.61\n"
      "???            1        0.24        0.12\n"
      "\n"
      "Jahr    Anrufe  Einheiten          DM        EUR*  geschaetzt\n"
      "1996         4      17322     2078.64     1062.79           0\n"
      "\n"
      "Teuerste Nummern                Anrufe   Minuten          DM        "
      "EUR*\n"
      "00-7-095-4711                        1     666.7     2078.04     "
      "1062.48\n"
      "0221-4711                            3       5.2        0.60        "
      "0.31\n"
      "\n"
      "Teuerste Anrufe                     Datum   Uhrzeit      Dauer          "
      "DM        EUR*\n"
      "00-7-095-4711                  17.06.1996  14:02:11   11:06:40     "
      "2078.04     1062.48\n"
      "0221-4711                      17.06.1996  14:02:11    0:02:05        "
      "0.24        0.12\n"
      "0221-4711                      ??.??.????  14:02:11    0:02:05        "
      "0.24        0.12\n"
      "0221-4711                      02.01.1996  10:02:11    0:01:00        "
      "0.12        0.06\n"
      "\n"
      "Vorwahl fehlt in durvo.cfg      Anrufe\n"
      "040                                  1\n"
      "\n"
      "Nicht berechnet                  Anrufe\n"
      "Vorwahl fehlt in durvo.cfg             1\n"
      "Laendervorwahl unbekannt               1\n"
      "anderer Grund                          2\n"
      "\n"
      "Anwahlen im Log                  Anzahl\n"
      "Anwahlen                              11\n"
      "mit Verbindung                         8\n"
      "ohne Verbindung                        2\n"
      "unvollstaendig, uebergangen            1\n"
      "\n"
      "* EUR: umgerechnet zum festen Kurs 1 EUR = 1,95583 DM\n"
      "\n");
}

TEST(SummaryTest, RunWithoutCallsStillCountsWhatWasNotCharged) {
  EXPECT_EQ(Shown(Tally(/*detailed=*/true)),
            "Zusammenfassung\n"
            "Zone      Anrufe  Einheiten      Dauer          DM        EUR*\n"
            "Summe          0          0    0:00:00        0.00        0.00\n"
            "\n"
            "Tarif            ab  Anrufe  Einheiten          DM        EUR*  "
            "geschaetzt\n"
            "\n"
            "Monat     Anrufe          DM        EUR*\n"
            "\n"
            "Jahr    Anrufe  Einheiten          DM        EUR*  geschaetzt\n"
            "\n"
            "Teuerste Nummern                Anrufe   Minuten          DM   "
            "     EUR*\n"
            "\n"
            "Teuerste Anrufe                     Datum   Uhrzeit      Dauer   "
            "       DM        EUR*\n"
            "\n"
            "Nicht berechnet                  Anrufe\n"
            "Vorwahl fehlt in durvo.cfg             0\n"
            "Laendervorwahl unbekannt               0\n"
            "\n"
            "Anwahlen im Log                  Anzahl\n"
            "Anwahlen                               0\n"
            "mit Verbindung                         0\n"
            "ohne Verbindung                        0\n"
            "unvollstaendig, uebergangen            0\n"
            "\n"
            "* EUR: umgerechnet zum festen Kurs 1 EUR = 1,95583 DM\n"
            "\n");
}

// The tables of the summary: how their heading begins, how many columns of
// figures follow the name, and how far the titles of the heading stand left
// of their figures' right edge.
struct TableLayout {
  std::string_view heading;
  std::size_t figures;
  std::size_t title_inset;
};
constexpr TableLayout kTableLayouts[] = {
    {"Zone ", 5, 0},
    {"Monat ", 3, 0},
    {"Teuerste Nummern ", 4, 0},
    {"Vorwahl fehlt in durvo.cfg ", 1, 0},
    {"Nicht berechnet ", 1, 1},
    {"Anwahlen im Log ", 1, 1},
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where the last `count` blank-separated fields of `line` end; nothing when
// no name stands in front of them.
std::vector<std::size_t> FigureEnds(std::string_view line, std::size_t count) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) {
      ends.push_back(i + 1);
    }
  }
  if (ends.size() <= count) return {};
  return {ends.end() - static_cast<std::ptrdiff_t>(count), ends.end()};
}

// Every table of `summary` keeps each row's name and figures apart, each
// figure ending in the column where its title ends. Figures run together,
// or pushed out of their column, end elsewhere.
void ExpectColumnsApartAndAligned(const std::string& summary) {
  const std::vector<std::string> lines = Lines(summary);
  std::size_t tables = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i - 1].empty() && lines[i - 1] != "Zusammenfassung") continue;
    const auto layout = std::find_if(
        std::begin(kTableLayouts), std::end(kTableLayouts),
        [&](const TableLayout& l) { return lines[i].starts_with(l.heading); });
    if (layout == std::end(kTableLayouts)) continue;  // the footnote
    ++tables;
    std::vector<std::size_t> ends = FigureEnds(lines[i], layout->figures);
    ASSERT_EQ(ends.size(), layout->figures) << lines[i];
    for (std::size_t& end : ends) end += layout->title_inset;
    for (std::size_t row = i + 1; row < lines.size() && !lines[row].empty();
         ++row) {
      EXPECT_EQ(FigureEnds(lines[row], layout->figures), ends)
          << lines[i] << "\n"
          << lines[row];
    }
  }
  EXPECT_EQ(tables, std::size(kTableLayouts)) << summary;
}

// Where the locale's character set is UTF-8 the tool's own words have
// their umlauts, and the columns stay aligned. Durations that could not be
// read are counted and named per log, and so are the days each log's calls
// were counted with.
TEST(SummaryTest, UmlautsDamagedDurationsAndTheDatesOfEachLog) {
  Tally tally(/*detailed=*/true);
  tally.Add(ChargedCall(kCity, "0221-4711", 60, "05 Mar", "10"));
  RunFacts run;
  run.tally = &tally;
  LogFacts& first = run.logs.emplace_back();
  first.name = "1994.log";
  first.first_day = CalendarDate{1994, 9, 20};
  first.last_day = CalendarDate{1995, 3, 15};
  LogFacts& second = run.logs.emplace_back();
  second.name = "-";
  second.standard_input = true;
  for (const std::int64_t line : {12, 40, 77, 90}) {
    second.scan.damaged_durations.Add(line);
    run.scan.damaged_durations.Add(line);
  }
  run.scan.dial_outs = run.scan.indexed = 5;

  std::ostringstream out;
  std::istringstream in;
  {
    PlainConsole console(out, in);
    console.set_own_form(TextForm::kUtf8);
    ShowSummary(console, run);
  }
  // "Mär" takes three columns, as "Jan" does.
  const std::string summary = out.str();
  for (const std::string_view line :
       {"\nMär            1        0.12        0.06\n",
        "\nunvollständig, übergangen              0\n",
        "\nDauer unlesbar, mit 0 s                4\n",
        "\nDauer unlesbar in der Standardeingabe: Zeilen 12, 40, 77, …\n",
        "\nLogs\n1994.log: 20.09.1994 bis 15.03.1995\n\n"}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << summary;
  }
}

TEST(SummaryTest, ColumnsWidenForFiguresTheirWidthsDoNotHold) {
  const std::string number_of_30 = "0221-" + std::string(25, '7');
  const std::string code_of_120 = "0" + std::string(119, '4');
  struct Case {
    std::string_view what;
    std::vector<CallOutcome> calls;
    ScanCounts scan;
    std::string name_shown;  // a name that must be shown whole
  };
  const Case cases[] = {
      {"an ordinary run, as wide as ever", {}, {}, ""},
      // 11111:06:40 hours, 17316018 units, 2077922.16 DM.
      {"ten thousand hours",
       {ChargedCall(kWelt4, "00-7-095-4711", 40'000'000)},
       {},
       ""},
      // Every figure but the calls wider than its column.
      {"figures no log holds",
       {ChargedCall(kWelt4, "00-7-095-4711", 1e15)},
       {},
       ""},
      // 10000000.0 minutes fill their column.
      {"a number of 30 characters",
       {ChargedCall(kCity, number_of_30, 600'000'000)},
       {},
       number_of_30},
      {"an area code of 120 characters",
       {MissingAreaCode(code_of_120 + "-4711")},
       {},
       code_of_120},
      {"billions of dial-outs",
       {},
       {.dial_outs = 12'345'678'901, .indexed = 12'345'678'900},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Beside every huge figure an ordinary one, in every table.
    Tally tally(/*detailed=*/true);
    tally.Add(ChargedCall(kCity, "0221-4711", 125));
    tally.Add(MissingAreaCode("040-4711"));
    tally.Add(PassedOver(Destination::PassReason::kUnknownCountryCode, kAusland,
                         "00-49-221-4711"));
    for (const CallOutcome& call : c.calls) tally.Add(call);
    ScanCounts scan = c.scan;
    scan.dial_outs += 3;
    scan.indexed += 3;

    const std::string summary = Shown(tally, scan);
    ExpectColumnsApartAndAligned(summary);
    if (!c.name_shown.empty()) {
      EXPECT_NE(summary.find("\n" + c.name_shown + " "), std::string::npos)
          << summary;
    }
  }
}

TEST(TallyTest, DearestNumbersComeFirstTiesByCallsThenByNumber) {
  Tally tally(/*detailed=*/true);
  // Three numbers of 0.24 DM each: one by two calls, two by one call.
  tally.Add(ChargedCall(kCity, "0221-3", 125));
  tally.Add(ChargedCall(kCity, "0221-1", 60));
  tally.Add(ChargedCall(kCity, "0221-1", 60));
  tally.Add(ChargedCall(kCity, "0221-2", 125));
  tally.Add(ChargedCall(kCity, "0221-9", 60));  // 0.12 DM: last
  tally.Add(ChargedCall(kFern, "030-5", 600));  // dearest
  std::string order;
  for (const Tally::Keyed& number : tally.DearestNumbers(10)) {
    order += number.key + " ";
  }
  EXPECT_EQ(order, "030-5 0221-1 0221-2 0221-3 0221-9 ");

  // 2 + 11 units cost 1.56 DM as 13 units do, though the sums of amounts
  // differ in their last bit (1.5599999999999998 and 1.56): the tie goes by
  // calls, as for any equal cost.
  Tally ties(/*detailed=*/true);
  ties.Add(ChargedCall(kCity, "0221-1", 13 * 90 - 1));  // 13 units
  ties.Add(ChargedCall(kCity, "0221-2", 90));           // 2 units
  ties.Add(ChargedCall(kCity, "0221-2", 10 * 90));      // 11 units
  ASSERT_EQ(ties.DearestNumbers(2).size(), 2u);
  EXPECT_EQ(ties.DearestNumbers(2)[0].key, "0221-2");
  EXPECT_EQ(tally.DearestNumbers(2).size(), 2u);

  // Units of 23 and of 12 Pf in one run: fewer units may cost more.
  Tally mixed(/*detailed=*/true);
  mixed.Add(ChargedCall(kR50, "0228-1111", 9 * 60 + 30, "04 Dec", "10",
                        "1995"));  // 10 units of 0.23 DM: 2.30 DM
  mixed.Add(ChargedCall(kCity, "0221-2222", 21 * 60, "08 Jan", "10",
                        "1996"));  // 15 units of 0.12 DM: 1.80 DM
  const std::vector<Tally::Keyed> by_cost = mixed.DearestNumbers(2);
  ASSERT_EQ(by_cost.size(), 2u);
  EXPECT_EQ(by_cost[0].key, "0228-1111");
  EXPECT_EQ(by_cost[0].totals.units, 10);
  EXPECT_EQ(by_cost[0].totals.cost, Money::TenthPfennigs(2300));
  EXPECT_EQ(by_cost[1].key, "0221-2222");
  EXPECT_EQ(by_cost[1].totals.units, 15);
  // Without totals by number, there is no list.
  Tally plain(/*detailed=*/false);
  plain.Add(ChargedCall(kCity, "0221-3", 125));
  EXPECT_TRUE(plain.DearestNumbers(10).empty());
}

// A damaged or invented log may dial millions of numbers: the tally keeps a
// bounded table, and then gives no list rather than a wrong one.
TEST(TallyTest, BeyondItsBoundsTheTallySaysItIsIncomplete) {
  Tally tally(/*detailed=*/true);
  for (std::size_t i = 0; i <= Tally::kMaxNumbers; ++i) {
    tally.Add(ChargedCall(kCity, "0221-" + std::to_string(i), 60));
  }
  EXPECT_FALSE(tally.numbers_complete());
  EXPECT_TRUE(tally.DearestNumbers(10).empty());
  EXPECT_EQ(tally.charged().calls,
            static_cast<std::int64_t>(Tally::kMaxNumbers) + 1);

  for (std::size_t i = 0; i <= Tally::kMaxMissingCodes; ++i) {
    tally.Add(MissingAreaCode('0' + std::to_string(100000 + i) + "-1"));
  }
  EXPECT_FALSE(tally.missing_codes_complete());
  EXPECT_EQ(tally.MissingCodes().size(), Tally::kMaxMissingCodes);
  // Every call is still counted.
  EXPECT_EQ(tally.missing_area_code_calls(),
            static_cast<std::int64_t>(Tally::kMaxMissingCodes) + 1);
}

}  // namespace
}  // namespace durvo
