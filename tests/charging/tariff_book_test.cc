#include "charging/tariff_book.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "charging/charge_call.h"
#include "support/tariffs.h"

namespace durvo {
namespace {

const TariffZone& ZoneOf(ZoneCode code) { return *FindTariffZone(code); }

TariffBook BuiltInByDate(LineKind line = LineKind::kAnalog) {
  std::vector<const Tariff*> in_force;
  for (const Tariff& tariff : ShippedTariffs()) in_force.push_back(&tariff);
  return TariffBook::ByDate(in_force, ShippedTariffs(), line);
}

// Each call takes the tariff of its day; a zone its tariff lacks, the
// nearest tariff's, as an estimate; a day outside every tariff, the
// nearest one, as an estimate. A sheet for ISDN lines alone prices no
// call of an analogue line.
TEST(TariffBookTest, ChoosesTheTariffOfTheDay) {
  struct Case {
    CalendarDate day;
    ZoneCode zone;
    std::string_view tariff;
    Estimate estimate;
    // After the last day: the last day the sources vouch for the tariff.
    std::optional<CalendarDate> vouched_until = std::nullopt;
    LineKind line = LineKind::kAnalog;
  };
  constexpr LineKind kIsdn = LineKind::kIsdn;
  const Case cases[] = {
      {{1991, 3, 31}, kCity, "1995", Estimate::kBeforeFirst},
      {{1991, 4, 1}, kCity, "1995", Estimate::kNone},
      {{1994, 12, 31}, kCity, "1995", Estimate::kNone},
      {{1995, 12, 31}, kFern, "1995", Estimate::kNone},
      {{1995, 12, 31}, kUsa, "1996", Estimate::kZoneMissing},
      {{1996, 1, 1}, kFern, "1996", Estimate::kNone},
      {{1996, 6, 30}, kR200, "1996", Estimate::kNone},
      {{1996, 7, 1}, kCity, "1996-07", Estimate::kNone},
      {{1996, 7, 1}, kR200, "1996-07", Estimate::kNone},
      {{1996, 7, 1}, kWelt3, "1996", Estimate::kZoneMissing},
      {{1998, 2, 28}, kFern, "1996-07", Estimate::kNone},
      {{1998, 3, 1}, kFern, "1998-03", Estimate::kNone},
      {{1998, 3, 31}, kR50, "1998-03", Estimate::kNone},
      {{1998, 4, 1}, kR50, "1998-04", Estimate::kNone},
      {{1998, 12, 31}, kCity, "1998-04", Estimate::kNone},
      // An analogue line has no sheet after 1998: the last one prices it,
      // and names its last day.
      {{1999, 1, 1}, kFern, "1998-04", Estimate::kAfterLast, {{1998, 12, 31}}},
      {{2000, 5, 5}, kCity, "1998-04", Estimate::kAfterLast, {{1998, 12, 31}}},
      {{1999, 1, 1}, kFern, "1999-01", Estimate::kNone, {}, kIsdn},
      {{1999, 4, 1}, kR50, "1999-04", Estimate::kNone, {}, kIsdn},
      {{1999, 5, 31}, kUsa, "1999-06", Estimate::kZoneMissing, {}, kIsdn},
      {{1999, 6, 1}, kUsa, "1999-06", Estimate::kNone, {}, kIsdn},
      {{2000, 3, 1}, kWelt4, "2000-03", Estimate::kNone, {}, kIsdn},
      {{2001, 1, 1}, kCity, "2000-03", Estimate::kAfterLast, {{2000, 12, 31}},
       kIsdn},
  };
  // In this order and backwards: the book remembers the call before.
  for (const LineKind line : {LineKind::kAnalog, LineKind::kIsdn}) {
    for (bool backwards : {false, true}) {
      TariffBook book = BuiltInByDate(line);
      for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[backwards ? std::size(cases) - 1 - i : i];
        // Up to 1998 both lines are priced alike.
        if (c.line != line && c.day.year >= 1999) continue;
        SCOPED_TRACE(::testing::Message()
                     << c.day.day << "." << c.day.month << "." << c.day.year
                     << " " << ZoneOf(c.zone).name
                     << (line == kIsdn ? " ISDN" : " analog"));
        const TariffChoice choice =
            book.Choose(ZoneOf(c.zone), c.day, static_cast<int>(c.day.year));
        ASSERT_NE(choice.tariff, nullptr);
        EXPECT_EQ(choice.tariff->name, c.tariff);
        EXPECT_EQ(choice.estimate, c.estimate);
        EXPECT_EQ(choice.vouched_until, c.vouched_until);
        EXPECT_EQ(choice.lengths, choice.tariff->LengthsOf(ZoneOf(c.zone)));
      }
    }
  }
}

TEST(TariffBookTest, ADateThatCannotBeReadTakesTheTariffOfTheCallBefore) {
  // The first call of a run has none before it: the tariff of New Year's
  // Day of its year.
  TariffBook book = BuiltInByDate();
  const TariffChoice first = book.Choose(ZoneOf(kCity), std::nullopt, 1997);
  EXPECT_EQ(first.tariff->name, "1996-07");
  EXPECT_EQ(first.estimate, Estimate::kDateUnreadable);
  book.Choose(ZoneOf(kCity), CalendarDate{1995, 5, 5}, 1995);
  const TariffChoice choice = book.Choose(ZoneOf(kCity), std::nullopt, 1995);
  EXPECT_EQ(choice.tariff->name, "1995");
  EXPECT_EQ(choice.estimate, Estimate::kDateUnreadable);
}

TEST(TariffBookTest, AForcedTariffPricesEveryDay) {
  TariffBook book = TariffBook::Forced(ShippedTariff("1995"), ShippedTariffs());
  for (const CalendarDate day :
       {CalendarDate{1990, 1, 1}, CalendarDate{1997, 5, 5}}) {
    const TariffChoice city = book.Choose(ZoneOf(kCity), day, 1996);
    EXPECT_EQ(city.tariff->name, "1995");
    EXPECT_EQ(city.estimate, Estimate::kNone);
  }
  // A zone it lacks comes from the nearest tariff that has it.
  const TariffChoice usa = book.Choose(ZoneOf(kUsa), std::nullopt, 1996);
  EXPECT_EQ(usa.tariff->name, "1996");
  EXPECT_EQ(usa.estimate, Estimate::kZoneMissing);
}

// Every zone can be priced whatever the tariffs in force lack: the
// tariffs built in give each zone somewhere.
TEST(TariffBookTest, EveryZoneIsPricedWithWhatIsBuiltIn) {
  Tariff own;
  own.name = "own";
  own.from = {1997, 1, 1};
  own.unit_price = Money::TenthPfennigs(100);
  own.zones[TariffZoneIndex(ZoneOf(kCity))] = UnitLengths{
      .by_hour = false, .fixed = 60, .fixed_price = own.unit_price};
  TariffBook book = TariffBook::ByDate({&own}, ShippedTariffs());
  for (const TariffZone& zone : kTariffZones) {
    const TariffChoice choice =
        book.Choose(zone, CalendarDate{1997, 3, 3}, 1997);
    ASSERT_NE(choice.lengths, nullptr) << zone.name;
    EXPECT_EQ(choice.estimate,
              zone.code == kCity ? Estimate::kNone : Estimate::kZoneMissing)
        << zone.name;
  }
}

// A call after the last day of the user's own tariff, in a zone it lacks,
// is priced with a built-in sheet: the day named is that sheet's last,
// the day before the built-in sheet after it begins.
TEST(TariffBookTest, AfterTheLastDayABuiltInSheetNamesItsOwnLastDay) {
  Tariff own;
  own.name = "own";
  own.from = {1997, 1, 1};
  own.to = CalendarDate{1997, 12, 31};
  own.unit_price = Money::TenthPfennigs(100);
  own.zones[TariffZoneIndex(ZoneOf(kCity))] = UnitLengths{
      .by_hour = false, .fixed = 60, .fixed_price = own.unit_price};
  TariffBook book = TariffBook::ByDate({&own}, ShippedTariffs());
  const CalendarDate day{1998, 5, 5};
  const TariffChoice city = book.Choose(ZoneOf(kCity), day, 1998);
  EXPECT_EQ(city.tariff, &own);
  EXPECT_EQ(city.vouched_until, (CalendarDate{1997, 12, 31}));
  const TariffChoice fern = book.Choose(ZoneOf(kFern), day, 1998);
  EXPECT_EQ(fern.tariff->name, "1996-07");
  EXPECT_EQ(fern.estimate, Estimate::kAfterLast);
  EXPECT_EQ(fern.vouched_until, (CalendarDate{1998, 2, 28}));
  // Within the days of the tariffs, no day is named.
  EXPECT_EQ(
      book.Choose(ZoneOf(kFern), CalendarDate{1997, 5, 5}, 1997).vouched_until,
      std::nullopt);
}

TEST(TariffDayTest, ADayTheTariffTreatsApartCountsAsAHoliday) {
  Tariff tariff;
  tariff.special_days = {{12, 24}};
  Day tuesday;
  tuesday.weekday = kTuesday;
  tuesday.day_type = kTuesday;
  const Day christmas_eve =
      TariffDay(tariff, tuesday, CalendarDate{1996, 12, 24});
  EXPECT_EQ(christmas_eve.day_type, kSaturday);
  EXPECT_EQ(christmas_eve.weekday, kTuesday);
  EXPECT_EQ(TariffDay(tariff, tuesday, CalendarDate{1996, 12, 23}).day_type,
            kTuesday);
  EXPECT_EQ(TariffDay(tariff, tuesday, std::nullopt).day_type, kTuesday);
}

// The costs the sources published for single calls, each computed with the
// tariff of its period: the figures every built-in tariff file carries.
TEST(PublishedCostsTest, EveryBuiltInTariffPricesItsSourcesExamples) {
  std::size_t checked = 0;
  for (const Tariff& tariff : ShippedTariffs()) {
    for (const PublishedCost& published : tariff.published_costs) {
      SCOPED_TRACE(::testing::Message()
                   << tariff.name << " line " << published.line);
      EXPECT_TRUE(Gives(tariff, published))
          << GermanPrice(ChargeOf(tariff, published).cost);
      ++checked;
    }
  }
  // The comparisons of 1995 with 1996, at least.
  EXPECT_GE(checked, 60u);
}

}  // namespace
}  // namespace durvo
