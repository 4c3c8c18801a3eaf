#include "charging/charge_call.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/day_type_code.h"
#include "base/zone_code.h"
#include "calendar/dates.h"
#include "calendar/day_type.h"
#include "charging/tariff_text.h"
#include "log/read_call_record.h"
#include "support/tariffs.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr Unit kNothingInForce{};  // before the first charged call

// A day that is `day_type` in every respect, as the calendar gives a plain
// weekday.
Day PlainDay(DayTypeCode day_type) {
  // Setting both fields alike means a test cannot tell which of them ChargeCall reads; the holiday
  // test below sets them apart for that.
  return {.weekday = day_type, .day_type = day_type};
}

using testing::Date;

// The hour a Connected line's two hour characters name, as the log's
// reader reads them.
std::optional<std::uint8_t> Hour(std::string_view pair) {
  return LineHour(pair[0], pair[1]);
}

// The zone of `code` as the tariff of 1996 prices it.
TariffChoice Zone(ZoneCode code) {
  const TariffZone* zone = FindTariffZone(code);
  EXPECT_NE(zone, nullptr) << "zone " << code;
  return PricedBy(ShippedTariff("1996"),
                  zone != nullptr ? *zone : kTariffZones.front());
}

struct TariffCase {
  ZoneCode zone;
  DayTypeCode day;
  const char* hour_pair;
  // Seconds per unit: the shorter the length, the dearer the call.
  double unit_length;
  const char* tariff_name;
  std::int64_t units;  // of a 60-second call
};

Charge ChargeSixtySeconds(const TariffCase& c, const Unit& in_force) {
  return ChargeCall(Zone(c.zone), PlainDay(c.day), Hour(c.hour_pair), 60,
                    in_force);
}

TEST(ChargeCallTest, ChoosesTheUnitLengthByDayTypeAndHour) {
  const TariffCase cases[] = {
      {kCity, kMonday, "09", 90, "Werktag", 1},
      {kCity, kSaturday, "09", 150, "Wochenende", 1},
      {kCity, kTuesday, "08", 150, "Werktag", 1},
      {kCity, kSunday, "04", 240, "Wochenende", 1},
      {kR50, kWednesday, "11", 26, "Werktag", 3},
      {kR50, kWednesday, "12", 30, "Werktag", 3},
      {kR50, kThursday, "01", 60, "Werktag", 2},
      {kR50, kThursday, "02", 120, "Werktag", 1},
      {kR50, kThursday, "05", 45, "Werktag", 2},
      {kR50, kSaturday, "02", 60, "Wochenende", 2},
      {kR200, kWednesday, "03", 120, "Werktag", 1},
      {kR200, kWednesday, "04", 120, "Werktag", 1},
      {kR200, kSunday, "03", 30, "Wochenende", 3},
      {kR200, kSunday, "05", 21.5, "Wochenende", 3},
      {kR200, kMonday, "17", 13.5, "Werktag", 5},
      {kFern, kFriday, "17", 12.5, "Werktag", 5},
      {kFern, kFriday, "18", 20, "Werktag", 4},
      {kFern, kFriday, "20", 20, "Werktag", 4},
      {kFern, kFriday, "21", 25, "Werktag", 3},
      {kFern, kSaturday, "20", 20, "Wochenende", 4},
      {kFern, kSaturday, "21", 25, "Wochenende", 3},
      {kFern, kTuesday, "24", 25, "Werktag", 3},
      {kEuro1, kThursday, "07", 9, "Werktag", 7},
      {kEuro1, kThursday, "08", 7.2, "Werktag", 9},
      {kEuro1, kThursday, "17", 7.2, "Werktag", 9},
      {kEuro1, kThursday, "18", 9, "Werktag", 7},
      {kEuro1, kSaturday, "10", 9, "Wochenende", 7},
      {kEuro1, kSunday, "10", 9, "Wochenende", 7},
      {kUsa, kMonday, "12", 5, "Werktag", 13},
      {kUsa, kMonday, "07", 5.46, "Werktag", 11},
      {kUsa, kSaturday, "12", 5.46, "Wochenende", 11},
      {kUsa, kSunday, "24", 5.46, "Wochenende", 11},
  };
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " day " << c.day
                                      << " at " << c.hour_pair);
    // A length left by an earlier call must not count where the hour is
    // known.
    const Charge charge =
        ChargeSixtySeconds(c, Unit{13.5, Money::TenthPfennigs(120)});
    EXPECT_EQ(charge.unit_length, c.unit_length);
    EXPECT_EQ(charge.tariff_name, c.tariff_name);
    EXPECT_EQ(charge.units, c.units);
  }
}

TEST(ChargeCallTest, HolidayIsChargedByItsDayTypeNotItsWeekday) {
  const Day whit_monday = {
      .weekday = kMonday, .holiday = true, .day_type = kSaturday};
  const Charge charge =
      ChargeCall(Zone(kCity), whit_monday, Hour("10"), 60, kNothingInForce);
  EXPECT_EQ(charge.unit_length, 150);
  EXPECT_EQ(charge.tariff_name, "Wochenende");
}

TEST(ChargeCallTest, HourTwentyFourCountsWithTheLateEveningBand) {
  for (const TariffZone& tariff_zone : kTariffZones) {
    const TariffChoice zone = Zone(tariff_zone.code);
    if (!zone.lengths->by_hour) continue;
    SCOPED_TRACE(tariff_zone.name);
    for (const HourTable* table :
         {&zone.lengths->workday.seconds, &zone.lengths->weekend.seconds}) {
      EXPECT_EQ((*table)[24], (*table)[21]);
      EXPECT_EQ((*table)[23], (*table)[21]);
      EXPECT_EQ((*table)[22], (*table)[21]);
    }
    for (DayTypeCode day : {kMonday, kSunday}) {
      EXPECT_EQ(ChargeCall(zone, PlainDay(day), Hour("24"), 60, kNothingInForce)
                    .unit_length,
                ChargeCall(zone, PlainDay(day), Hour("21"), 60, kNothingInForce)
                    .unit_length);
    }
  }
}

TEST(ChargeCallTest, CostsTwelvePfennigAUnit) {
  struct Case {
    ZoneCode zone;
    DayTypeCode day;
    const char* hour_pair;
    double seconds;
    double unit_length;
    std::int64_t units;
    double cost;
  };
  const Case cases[] = {
      {kCity, kMonday, "14", 0, 90, 1, 0.12},
      {kCity, kMonday, "14", 89, 90, 1, 0.12},
      {kCity, kMonday, "14", 90, 90, 2, 0.24},
      {kCity, kMonday, "14", 125, 90, 2, 0.24},
      {kCity, kMonday, "14", 7500, 90, 84, 10.08},
      {kCity, kMonday, "22", 12345, 240, 52, 6.24},
      // The lengths without an exact binary form are counted down, not
      // divided (see charge_units_test.cc).
      {kWelt3, kMonday, "14", 26, 2.6, 10, 1.20},
      {kWelt3, kMonday, "14", 27, 2.6, 11, 1.32},
      {kWelt3, kMonday, "14", 13, 2.6, 6, 0.72},
      {kEuro1, kMonday, "10", 72, 7.2, 10, 1.20},
      {kEuro1, kMonday, "10", 36, 7.2, 6, 0.72},
      {kUsa, kSaturday, "12", 273, 5.46, 50, 6.00},
      {kEuro2, kMonday, "14", 563, 5.63, 101, 12.12},
      {kWelt4, kMonday, "14", 231, 2.31, 100, 12.00},
      {kWelt4, kMonday, "14", 31537, 2.31, 13653, 1638.36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s in zone " << c.zone);
    const Charge charge =
        ChargeCall(Zone(c.zone), PlainDay(c.day), Hour(c.hour_pair), c.seconds,
                   kNothingInForce);
    EXPECT_EQ(charge.unit_length, c.unit_length);
    EXPECT_EQ(charge.units, c.units);
    EXPECT_DOUBLE_EQ(charge.cost.dm(), c.cost);
  }
}

TEST(ChargeCallTest, UnknownHourKeepsTheUnitLengthInForce) {
  for (const char* pair : {"25", "30", "x1", "  "}) {
    SCOPED_TRACE(pair);
    // 26 s: left by the call before, an R50 call.
    const Charge charge = ChargeCall(Zone(kCity), PlainDay(kMonday), Hour(pair),
                                     60, Unit{26, Money::TenthPfennigs(120)});
    EXPECT_EQ(charge.unit_length, 26);
    EXPECT_EQ(charge.tariff_name, "Werktag");
    EXPECT_EQ(charge.units, 3);
    EXPECT_EQ(charge.cost, Money::TenthPfennigs(360));
  }
}

TEST(ChargeCallTest, UnknownHourWithNothingInForceTakesTheDearestOfTheTable) {
  // Dearest means the shortest length in the table for that day, not in the whole zone: the city
  // gives 90 s on a Monday but 150 s on a Sunday.
  const TariffCase cases[] = {
      {kCity, kMonday, "25", 90, "Werktag", 1},
      {kCity, kSunday, "25", 150, "Wochenende", 1},
      {kR50, kFriday, "3x", 26, "Werktag", 3},
      {kR200, kSaturday, "  ", 21.5, "Wochenende", 3},
      {kFern, kTuesday, "99", 11.5, "Werktag", 6},
      {kEuro1, kWednesday, "25", 7.2, "Werktag", 9},
      {kEuro1, kSaturday, "25", 9, "Wochenende", 7},
      {kUsa, kThursday, "25", 5, "Werktag", 13},
  };
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " day " << c.day);
    const Charge charge = ChargeSixtySeconds(c, kNothingInForce);
    EXPECT_EQ(charge.unit_length, c.unit_length);
    EXPECT_EQ(charge.tariff_name, c.tariff_name);
    EXPECT_EQ(charge.units, c.units);
  }
}

TEST(ChargeCallTest, UnusableLengthInForceIsNeverCountedBy) {
  const double unusable[] = {0,
                             -90,
                             -0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
  for (double in_force : unusable) {
    SCOPED_TRACE(in_force);
    // An unknown hour falls back on the dearest unit of the day's table.
    const Unit unit{in_force, Money::TenthPfennigs(120)};
    const Charge unknown_hour =
        ChargeCall(Zone(kCity), PlainDay(kMonday), Hour("25"), 60, unit);
    EXPECT_EQ(unknown_hour.unit_length, 90);
    EXPECT_EQ(unknown_hour.units, 1);
    const Charge weekend =
        ChargeCall(Zone(kFern), PlainDay(kSunday), Hour("25"), 60, unit);
    EXPECT_EQ(weekend.unit_length, 20);
    EXPECT_EQ(weekend.units, 4);
    // A known hour and a fixed zone never look at the length in force.
    EXPECT_EQ(ChargeCall(Zone(kCity), PlainDay(kMonday), Hour("22"), 60, unit)
                  .unit_length,
              240);
    EXPECT_EQ(ChargeCall(Zone(kWelt2), PlainDay(kMonday), Hour("25"), 60, unit)
                  .unit_length,
              3);
  }
}

TEST(ChargeCallTest, CostsWhatAUnitOfItsTariffCosts) {
  // 1995: 23 Pf a unit, 360 s in the local zone on a working day.
  const Charge charge =
      ChargeCall(PricedBy(ShippedTariff("1995"), *FindTariffZone(kCity)),
                 PlainDay(kMonday), Hour("10"), 600, kNothingInForce);
  EXPECT_EQ(charge.unit_length, 360);
  EXPECT_EQ(charge.units, 2);
  EXPECT_EQ(charge.cost, Money::TenthPfennigs(460));
  EXPECT_EQ(charge.tariff, &ShippedTariff("1995"));
}

// A call charged the way a run charges it: its day from the closing line's
// date.
struct DatedCase {
  ZoneCode zone;
  const char* date;  // day and month as the log writes them
  const char* hour_pair;
  double unit_length;
  // The true weekday, which a holiday keeps although its tariff changes.
  const char* weekday_name;
  const char* tariff_name;
};

void ExpectChargedByDate(const DatedCase& c, const Unit& in_force) {
  const Day day = DetermineDayType(Date(c.date));
  EXPECT_EQ(day.weekday_name, c.weekday_name);
  const Charge charge =
      ChargeCall(Zone(c.zone), day, Hour(c.hour_pair), 60, in_force);
  EXPECT_EQ(charge.unit_length, c.unit_length);
  EXPECT_EQ(charge.tariff_name, c.tariff_name);
}

TEST(ChargeCallByDateTest, EachZoneChargesAtItsOwnRate) {
  // 03 Jun 1996 is a Monday and no holiday.
  const DatedCase cases[] = {
      {kCity, "03 Jun", "10", 90, "Montag", "Werktag"},
      {kR50, "03 Jun", "10", 26, "Montag", "Werktag"},
      {kR200, "03 Jun", "10", 12, "Montag", "Werktag"},
      {kFern, "03 Jun", "10", 11.5, "Montag", "Werktag"},
      {kEuro1, "03 Jun", "10", 7.2, "Montag", "Werktag"},
      {kEuro2, "03 Jun", "10", 5.63, "Montag", ""},
      {kUsa, "03 Jun", "10", 5, "Montag", "Werktag"},
      {kWelt2, "03 Jun", "10", 3, "Montag", ""},
      {kWelt3, "03 Jun", "10", 2.6, "Montag", ""},
      {kWelt4, "03 Jun", "10", 2.31, "Montag", ""},
  };
  for (const DatedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone);
    ExpectChargedByDate(c, kNothingInForce);
  }
}

TEST(ChargeCallByDateTest, WeekendsAndHolidaysTakeTheWeekendTables) {
  // The two R200 rows share the hour 03 and differ in the day alone: 30 s on a Sunday, 120 s on a
  // Wednesday.
  const DatedCase cases[] = {
      // 08 Apr and 01 Jan are Mondays in the holiday list.
      {kCity, "08 Apr", "09", 150, "Montag", "Wochenende"},
      {kUsa, "01 Jan", "12", 5.46, "Montag", "Wochenende"},
      {kR200, "07 Jan", "03", 30, "Sonntag", "Wochenende"},
      {kEuro1, "06 Jan", "10", 9, "Samstag", "Wochenende"},
      {kEuro1, "29 Feb", "08", 7.2, "Donnerstag", "Werktag"},
      {kR200, "03 Jan", "03", 120, "Mittwoch", "Werktag"},
  };
  for (const DatedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " " << c.date);
    ExpectChargedByDate(c, kNothingInForce);
  }
}

TEST(ChargeCallByDateTest, FixedRatesIgnoreTheHourAndNameNoTariff) {
  const DatedCase cases[] = {
      {kEuro2, "06 Jan", "xx", 5.63, "Samstag", ""},
      {kWelt4, "25 Dec", "25", 2.31, "Mittwoch", ""},
      {kWelt2, "07 Jan", "03", 3, "Sonntag", ""},
      {kWelt3, "09 Jan", "14", 2.6, "Dienstag", ""},
  };
  for (const DatedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " " << c.date);
    ExpectChargedByDate(c, Unit{90, Money::TenthPfennigs(120)});
  }
}

// A sheet with every kind of table: holidays of their own, the working
// days of 27 to 30 December, 24 December as a holiday that is in a day set
// as well, and a night of 6 Pf units beside the day's 12.1 Pf.
const Tariff& SheetWithEveryTable() {
  static const Tariff tariff = [] {
    auto read = ReadTariff(
        "tarif t\ntitel T\nab 1.4.1998\neinheit 0,121\nquelle q\n"
        "feiertag 24.12.\ntage Jahresende 24.12.-30.12.\n"
        "zone R50 werktags 0=0,06/60 6=60 9=26 12=30 18=45 21=0,06/60\n"
        "zone R50 wochenende 0=60 5=45 21=60\n"
        "zone R50 feiertags 0=60 5=45 9=40 21=60\n"
        "zone R50 Jahresende 0=60 9=36 18=45\n"
        "zone CITY werktags 0=240 9=90\nzone CITY wochenende 0=240\n");
    if (!std::holds_alternative<Tariff>(read)) std::abort();
    return std::get<Tariff>(std::move(read));
  }();
  return tariff;
}

// Which table a day takes: a holiday its own (before any day set), a
// weekend the weekend's (a Saturday among the days of a set as well), a
// working day of a set the set's, every other day the working day's. A
// zone without a table of a kind takes the one it would without it.
TEST(ChargeCallTest, TheDayTakesTheTableOfItsKind) {
  const Tariff& sheet = SheetWithEveryTable();
  const Day monday = PlainDay(kMonday);
  const Day saturday = PlainDay(kSaturday);
  const Day holiday = {.weekday = kWednesday, .holiday = true,
                       .day_type = kSaturday};
  struct Case {
    const char* what;
    ZoneCode zone;
    Day day;
    std::optional<CalendarDate> date;
    double unit_length;  // at 10 o'clock
    std::string_view name;
  };
  const Case cases[] = {
      {"a working day", kR50, monday, CalendarDate{1998, 12, 21}, 26,
       "Werktag"},
      {"a working day without its date", kR50, monday, std::nullopt, 26,
       "Werktag"},
      {"a working day of the set", kR50, monday, CalendarDate{1998, 12, 28},
       36, "Jahresende"},
      {"a Saturday of the set", kR50, saturday, CalendarDate{1998, 12, 26},
       45, "Wochenende"},
      {"a holiday of the set", kR50, holiday, CalendarDate{1998, 12, 24}, 40,
       "Feiertag"},
      {"a holiday", kR50, holiday, CalendarDate{1998, 10, 3}, 40, "Feiertag"},
      // CITY has neither a holiday's nor the set's table.
      {"a holiday in a zone without their table", kCity, holiday,
       CalendarDate{1998, 10, 3}, 240, "Wochenende"},
      {"the set in a zone without its table", kCity, monday,
       CalendarDate{1998, 12, 28}, 90, "Werktag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TariffChoice choice = PricedBy(sheet, *FindTariffZone(c.zone));
    const Charge charge =
        ChargeCall(choice, c.day, Hour("10"), 60, kNothingInForce, c.date);
    EXPECT_EQ(charge.unit_length, c.unit_length);
    EXPECT_EQ(charge.tariff_name, c.name);
    EXPECT_EQ(charge.unit_price, Money::TenthPfennigs(121));
  }
  // The calendar's holidays and the sheet's own: 24 December is one.
  const Day plain_24th = PlainDay(kThursday);
  EXPECT_TRUE(TariffDay(sheet, plain_24th, CalendarDate{1998, 12, 24}).holiday);
  EXPECT_FALSE(TariffDay(sheet, plain_24th, CalendarDate{1998, 12, 23}).holiday);
}

// A run charges a call on the calendar's day as the sheet counts it: a day
// the sheet treats apart (24 December here) is a holiday, with the
// holiday's table, and the call's day says so; a date that cannot be read
// is no such day.
TEST(ChargeCallTest, ADayTheSheetTreatsApartIsChargedAsAHoliday) {
  const TariffChoice r50 =
      PricedBy(SheetWithEveryTable(), *FindTariffZone(kR50));
  const Day thursday = PlainDay(kThursday);
  const struct {
    const char* what;
    std::optional<CalendarDate> date;
    bool holiday;
    double unit_length;  // at 10 o'clock
    std::string_view name;
  } cases[] = {
      {"the sheet's own holiday", CalendarDate{1998, 12, 24}, true, 40,
       "Feiertag"},
      {"the day before", CalendarDate{1998, 12, 23}, false, 26, "Werktag"},
      {"a date that cannot be read", std::nullopt, false, 26, "Werktag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Day day = thursday;
    const Charge charge =
        ChargeCallOn(r50, day, c.date, Hour("10"), 60, kNothingInForce);
    EXPECT_EQ(day.holiday, c.holiday);
    EXPECT_EQ(day.day_type, c.holiday ? kSaturday : kThursday);
    EXPECT_EQ(day.weekday, kThursday);
    EXPECT_EQ(charge.unit_length, c.unit_length);
    EXPECT_EQ(charge.tariff_name, c.name);
  }
}

// The hour the connection was made in decides the unit, its length and its
// price, for the whole call: a call begun at 20:59 is charged at the
// evening's 12.1 Pf for all of its 30 minutes, one begun at 21:00 at the
// night's 6 Pf. Amounts are exact in tenths of a pfennig.
TEST(ChargeCallTest, ABandsPriceHoldsForTheWholeCall) {
  const TariffChoice r50 = PricedBy(SheetWithEveryTable(), *FindTariffZone(kR50));
  const Day monday = PlainDay(kMonday);
  const Charge evening =
      ChargeCall(r50, monday, Hour("20"), 1800, kNothingInForce);
  EXPECT_EQ(evening.unit_length, 45);
  EXPECT_EQ(evening.units, 41);
  EXPECT_EQ(evening.cost, Money::TenthPfennigs(41 * 121));  // 4,961 DM
  EXPECT_EQ(evening.cost.pfennigs(), 496);
  const Charge night =
      ChargeCall(r50, monday, Hour("21"), 1800, kNothingInForce);
  EXPECT_EQ(night.unit_length, 60);
  EXPECT_EQ(night.unit_price, Money::TenthPfennigs(60));
  EXPECT_EQ(night.units, 31);
  EXPECT_EQ(night.cost.dm(), 1.86);
  // An hour that names none keeps the unit of the call before: its length
  // and its price.
  const Charge unknown =
      ChargeCall(r50, monday, Hour("29"), 1800, night.unit());
  EXPECT_EQ(unknown.unit_price, Money::TenthPfennigs(60));
  EXPECT_EQ(unknown.cost, night.cost);
  // With none before, the unit that costs most a second: 12.1 Pf for 26 s
  // rather than 6 Pf for 60 s.
  const Charge dearest =
      ChargeCall(r50, monday, Hour("29"), 60, kNothingInForce);
  EXPECT_EQ(dearest.unit_length, 26);
  EXPECT_EQ(dearest.unit_price, Money::TenthPfennigs(121));
}

// Shown to the pfennig, half away from zero; the exact sum is kept.
TEST(MoneyTest, IsShownToThePfennigAndSummedExactly) {
  const struct {
    std::int64_t tenths;
    std::int64_t pfennigs;
    std::string_view shown;
  } cases[] = {
      {0, 0, "0,00"},      {604, 60, "0,604"},  {605, 61, "0,605"},
      {120, 12, "0,12"},   {121, 12, "0,121"},  {-605, -61, "-0,605"},
      {1234500, 123450, "1234,50"},
  };
  for (const auto& c : cases) {
    const Money amount = Money::TenthPfennigs(c.tenths);
    EXPECT_EQ(amount.pfennigs(), c.pfennigs) << c.tenths;
    EXPECT_EQ(GermanPrice(amount), c.shown) << c.tenths;
  }
  // Five calls of 12.1 Pf: 0.61 DM each as shown, 3.025 DM together, shown
  // as 3.03 DM, not as the sum 3.05 of the rounded ones.
  Money sum;
  for (int i = 0; i < 5; ++i) sum += Money::TenthPfennigs(121) * 5;
  EXPECT_EQ(sum, Money::TenthPfennigs(3025));
  EXPECT_EQ(sum.dm(), 3.03);
}

}  // namespace
}  // namespace durvo
