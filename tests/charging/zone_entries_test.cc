/*
 * Drives ChargeZone, which takes a call from the date in its log lines to the finished report
 * entry. Charge fills the state and makes the call; ExpectCharged then compares the unit length
 * and day type name left in the state, and the weekday and tariff written to the report. The log
 * lines hold no year, so the weekdays expected here rest on the year the fixture's state starts
 * with, 1996.
 */
#include "charging/zone_tariff.h"

#include <gtest/gtest.h>

#include <string>

#include "base/day_type_code.h"
#include "charging_fixture.h"

namespace durvo {
namespace {

using testing::ChargingFixture;

// The zone name and the code must belong together, since the code picks the tariff and the name is
// looked for in the report. The last three fields are what the call should end with.
struct EntryCase {
  const char* zone;
  ZoneCode code;
  const char* date;  // day and month as the log writes them
  // Exactly two characters, read by index.
  const char* hour_pair;
  double unit_length;
  const char* weekday_name;
  const char* day_type_name;
};

// A 60-second call as the driver hands it to the zone entry. The day type
// and weekday name start out wrong: only the call's date may decide them.
void Charge(ChargingFixture& f, const EntryCase& c) {
  f.state.LogLine = std::string("+ ") + c.date +
                    " 10:31:07  XENIA  Connection terminated 1:00";
  f.state.MailingLine = std::string("+ ") + c.date +
                        " 10:30:01  XENIA  Mailing to 2:2450/10";
  f.state.AreaCode = "0221";
  // The rate follows these two characters and not the time in the log lines: with the same
  // 10:31:07 there, R200 on a workday gives 12 s for "10" and 120 s for "03".
  f.state.HourTens = c.hour_pair[0];
  f.state.HourUnits = c.hour_pair[1];
  f.state.DurationSeconds = 60;
  f.state.RemainingSeconds = 60;
  f.state.ZoneName = c.zone;
  f.state.DayTypeName.clear();
  f.state.DayType = kTuesday;
  f.state.WeekdayName = "Unbekannt";
  f.state.ZoneName = FindTariffZone(c.code)->name;
  // Comes last, because it also meters the call and writes the entry from the fields set above.
  ChargeZone(*FindTariffZone(c.code), f.state);
}

void ExpectCharged(ChargingFixture& f, const EntryCase& c) {
  // Exact comparison works because the length is a table value, not the result of a calculation.
  EXPECT_EQ(f.state.UnitLength, c.unit_length);
  EXPECT_EQ(f.state.DayTypeName, c.day_type_name);
  const std::string report = f.ReportEntries();
  // The weekday is the first word of the entry, so a leftover "Unbekannt" would show here.
  EXPECT_EQ(report.substr(0, report.find(' ')), c.weekday_name);
  EXPECT_NE(report.find(std::string(" Tarif: ") + c.zone + " " +
                        c.day_type_name + "\r\n"),
            std::string::npos);
}

TEST(ZoneEntriesTest, EachZoneChargesAtItsOwnRate) {
  // 03 Jun 1996 is a Monday and no holiday.
  const EntryCase cases[] = {
      {"CITY", kCity, "03 Jun", "10", 90, "Montag", "Werktag"},
      {"R50", kR50, "03 Jun", "10", 26, "Montag", "Werktag"},
      {"R200", kR200, "03 Jun", "10", 12, "Montag", "Werktag"},
      {"FERN", kFern, "03 Jun", "10", 11.5, "Montag", "Werktag"},
      {"EURO1", kEuro1, "03 Jun", "10", 7.2, "Montag", "Werktag"},
      {"EURO2", kEuro2, "03 Jun", "10", 5.63, "Montag", ""},
      {"USA", kUsa, "03 Jun", "10", 5, "Montag", "Werktag"},
      {"WELT2", kWelt2, "03 Jun", "10", 3, "Montag", ""},
      {"WELT3", kWelt3, "03 Jun", "10", 2.6, "Montag", ""},
      {"WELT4", kWelt4, "03 Jun", "10", 2.31, "Montag", ""},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.zone);
    ChargingFixture f;
    Charge(f, c);
    ExpectCharged(f, c);
  }
}

// A holiday changes the table but not the weekday name: 08 Apr is charged as "Wochenende" and
// still written as "Montag". The weekend is not always cheaper, as R200 at hour 03 shows with 30 s
// against 120 s on a workday.
TEST(ZoneEntriesTest, WeekendsAndHolidaysTakeTheWeekendTables) {
  const EntryCase cases[] = {
      // 08 Apr and 01 Jan are Mondays in the holiday list.
      {"CITY", kCity, "08 Apr", "09", 150, "Montag", "Wochenende"},
      {"USA", kUsa, "01 Jan", "12", 5.46, "Montag", "Wochenende"},
      {"R200", kR200, "07 Jan", "03", 30, "Sonntag", "Wochenende"},
      {"EURO1", kEuro1, "06 Jan", "10", 9, "Samstag", "Wochenende"},
      {"EURO1", kEuro1, "29 Feb", "08", 7.2, "Donnerstag", "Werktag"},
      {"R200", kR200, "03 Jan", "03", 120, "Mittwoch", "Werktag"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.date);
    ChargingFixture f;
    Charge(f, c);
    ExpectCharged(f, c);
  }
}

TEST(ZoneEntriesTest, FixedRatesIgnoreTheHour) {
  const EntryCase cases[] = {
      {"EURO2", kEuro2, "06 Jan", "xx", 5.63, "Samstag", ""},
      {"WELT4", kWelt4, "25 Dec", "25", 2.31, "Mittwoch", ""},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.zone);
    ChargingFixture f;
    // Charge leaves this value alone. If the hour were looked up, "xx" or "25" would keep the 90,
    // so finding 5.63 or 2.31 shows that it was not.
    f.state.UnitLength = 90;  // left by an earlier call
    Charge(f, c);
    ExpectCharged(f, c);
  }
}

}  // namespace
}  // namespace durvo
