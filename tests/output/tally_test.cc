// The tally's years: every year of the span, those without a call too,
// summing to the total to the tenth of a pfennig; the change against the
// year before, none across a year no log covers; and the cap of years.
#include "output/tally.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "call_outcomes.h"
#include "output/call_outcome.h"
#include "output/output.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::MissingAreaCode;

// A charged call of `tenths` tenths of a pfennig on 17 June of `year`, as
// a run with calendar years counts it; `estimated` as an estimate.
CallOutcome CallIn(int year, std::int64_t tenths, bool estimated = false) {
  CallOutcome call = ChargedCall(kCity, "0221-4711", 60);
  call.mailing_day = CountedInto(call.record.mailing_date, year);
  call.charge->cost = Money::TenthPfennigs(tenths);
  if (estimated) call.charge->estimate = Estimate::kAfterLast;
  return call;
}

// A log of the run whose calls were counted from `first` to `last`.
LogFacts LogOf(unsigned first, unsigned last,
               LogFacts::Skipped skipped = LogFacts::Skipped::kNo) {
  LogFacts log;
  log.first_day = CalendarDate{first, 3, 1};
  log.last_day = CalendarDate{last, 10, 1};
  log.skipped = skipped;
  return log;
}

struct Row {
  std::optional<int> year;
  std::int64_t calls = 0;
  std::int64_t tenths = 0;
  std::int64_t estimated = 0;
  bool covered = true;
  std::optional<std::int64_t> change_pfennigs;
  std::optional<double> percent;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << (row.year ? std::to_string(*row.year) : "further") << ": " << row.calls
      << " calls, " << row.tenths << " tenths, " << row.estimated
      << " estimated, " << (row.covered ? "covered" : "no log");
  if (row.change_pfennigs) out << ", change " << *row.change_pfennigs;
  if (row.percent) out << ", " << *row.percent << " %";
  return out;
}

std::vector<Row> Rows(const Tally& tally, const std::vector<LogFacts>& logs) {
  std::vector<Row> rows;
  Money sum;
  for (const Tally::YearTotals& year : tally.Years(logs)) {
    rows.push_back(
        {year.year, year.totals.calls, year.totals.cost.tenth_pfennigs(),
         year.estimated_calls, year.covered,
         year.change ? std::optional(year.change->pfennigs()) : std::nullopt,
         year.change_percent});
    sum += year.totals.cost;
  }
  // The years hold every charged call, to the tenth of a pfennig.
  EXPECT_EQ(sum, tally.charged().cost);
  return rows;
}

TEST(TallyYearsTest, EveryYearOfTheSpanWithItsChange) {
  const struct {
    const char* name;
    std::vector<CallOutcome> calls;
    std::vector<LogFacts> logs;
    std::vector<Row> years;
  } cases[] = {
      {"nothing looked at", {}, {}, {}},
      {"one year, no change",
       {CallIn(1996, 1200), CallIn(1996, 605, true)},
       {},
       {{1996, 2, 1805, 1, true, std::nullopt, std::nullopt}}},
      // 0,605 DM shows as 0,61 and 1,21 as 1,21: the change is that of the
      // figures shown, 0,60, as a reader subtracts them.
      {"a dearer year, by the figures shown",
       {CallIn(1995, 605), CallIn(1996, 1210)},
       {},
       {{1995, 1, 605, 0, true, std::nullopt, std::nullopt},
        {1996, 1, 1210, 0, true, 60, 6000.0 / 61}}},
      // 1995 is covered by the log that ran on into it, and cost 0 DM; no
      // log covers 1996, so no change is given against it or for it.
      {"a year a log covers, and one no log covers",
       {CallIn(1994, 4600), CallIn(1997, 2400), CallIn(1998, 3600)},
       {LogOf(1994, 1995), LogOf(1997, 1998),
        LogOf(1996, 1996, LogFacts::Skipped::kSameAsEarlier)},
       {{1994, 1, 4600, 0, true, std::nullopt, std::nullopt},
        {1995, 0, 0, 0, true, -460, -100.0},
        {1996, 0, 0, 0, false, std::nullopt, std::nullopt},
        {1997, 1, 2400, 0, true, std::nullopt, std::nullopt},
        {1998, 1, 3600, 0, true, 120, 50.0}}},
      // Against 0 DM a change in DM, and no per cent.
      {"after a year of 0 DM",
       {CallIn(1994, 0), CallIn(1995, 1200)},
       {},
       {{1994, 1, 0, 0, true, std::nullopt, std::nullopt},
        {1995, 1, 1200, 0, true, 120, std::nullopt}}},
      // A year whose calls were looked at but not charged has 0 calls, and
      // is covered however the logs read.
      {"a year of calls not charged",
       {CallIn(1994, 1200), MissingAreaCode("0441-1"), CallIn(1996, 1200)},
       {},
       {{1994, 1, 1200, 0, true, std::nullopt, std::nullopt},
        {1995, 0, 0, 0, true, -120, -100.0},
        {1996, 1, 1200, 0, true, 120, std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tally tally(/*detailed=*/false, /*by_year=*/true);
    for (CallOutcome call : c.calls) {
      // The call not charged is counted into the year between the others.
      if (!call.charge) {
        call.mailing_day = CountedInto(call.record.mailing_date, 1995);
      }
      tally.Add(call);
    }
    EXPECT_EQ(Rows(tally, c.logs), c.years);
  }
}

TEST(TallyYearsTest, AYearNoLogCoversIsNamed) {
  Tally tally(/*detailed=*/false, /*by_year=*/true);
  for (const int year : {1990, 1993, 1995}) tally.Add(CallIn(year, 1200));
  const std::vector<Tally::YearTotals> years = tally.Years({LogOf(1990, 1991)});
  EXPECT_EQ(UncoveredYearsText(years),
            "Kein Log deckt die Jahre 1992 und 1994 ab.");
  EXPECT_EQ(UncoveredYearsText(std::span(years).first(3)),
            "Kein Log deckt das Jahr 1992 ab.");
  EXPECT_EQ(UncoveredYearsText(std::span(years).first(2)), "");
}

// Beyond kMaxYears years the calls of further years stand together in one
// row, last, and their months count as garbled: every table still sums to
// the total.
TEST(TallyYearsTest, YearsBeyondTheCapStandTogether) {
  Tally tally(/*detailed=*/false, /*by_year=*/true);
  const int kept = static_cast<int>(Tally::kMaxYears);
  for (int year = 1970; year < 1970 + kept + 10; ++year) {
    tally.Add(CallIn(year, 10));
  }
  tally.Add(CallIn(1970, 10));  // a year kept, after the cap was reached
  const std::vector<Row> rows = Rows(tally, {});
  ASSERT_EQ(rows.size(), Tally::kMaxYears + 1);
  EXPECT_EQ(rows.front(),
            (Row{1970, 2, 20, 0, true, std::nullopt, std::nullopt}));
  EXPECT_EQ(rows[rows.size() - 2].year, 1970 + kept - 1);
  EXPECT_EQ(rows.back(),
            (Row{std::nullopt, 10, 100, 0, true, std::nullopt, std::nullopt}));
  const std::vector<Tally::MonthTotals> months = tally.Months();
  ASSERT_FALSE(months.empty());
  EXPECT_EQ(months.back().month, 0u);
  EXPECT_EQ(months.back().totals.calls, 10);
}

// Without calendar years every date is one of 1996: one row.
TEST(TallyYearsTest, WithoutCalendarYearsTheYearIs1996) {
  Tally tally(/*detailed=*/true);
  tally.Add(ChargedCall(kCity, "0221-4711", 60, "02 Jan"));
  tally.Add(ChargedCall(kFern, "030-4711", 600, "24 Dec"));
  const std::vector<Tally::YearTotals> years = tally.Years({});
  ASSERT_EQ(years.size(), 1u);
  EXPECT_EQ(years[0].year, 1996);
  EXPECT_EQ(years[0].totals.cost, tally.charged().cost);
  EXPECT_EQ(years[0].totals.units, tally.charged().units);
  EXPECT_EQ(years[0].change, std::nullopt);
}

}  // namespace
}  // namespace durvo
