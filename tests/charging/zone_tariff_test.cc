/*
 * Checks how a unit length is found once the day type is known. TariffHour turns two characters
 * into an hour or nothing, and ChargeOnDayType uses that hour in the workday or weekend table of
 * the zone, then meters the call. Without a readable hour the length already in the state stays,
 * and if there is none yet the shortest of the table is taken. The tests cover each of these
 * paths, the late hours of the tables themselves and the shortest length over all zones.
 */
#include "charging/zone_tariff.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/day_type_code.h"
#include "base/zone_code.h"
#include "zones/zone_table.h"
#include "charging_fixture.h"

namespace durvo {
namespace {

using testing::ChargingFixture;

// Each character must be a digit before any arithmetic. ':' follows '9' and '/' precedes '0', so
// "1:" would otherwise come out as 10 + 10 = 20, a valid hour. Byte 0xb0 is '0' with the top bit
// set and must not pass for it. A blank is not taken as a leading zero.
TEST(TariffHourTest, NamesHoursZeroToTwentyFourOnly) {
  struct Case {
    std::string pair;
    std::optional<std::size_t> hour;
  };
  const Case cases[] = {
      {"00", 0},  {"09", 9},  {"10", 10}, {"19", 19}, {"20", 20},
      {"24", 24}, {"25", {}}, {"29", {}}, {"30", {}}, {"99", {}},
      {" 9", {}}, {"9 ", {}}, {"1:", {}}, {"/0", {}}, {"0/", {}},
      {"ab", {}}, {std::string("\0\0", 2), {}}, {"\xb0" "0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    EXPECT_EQ(TariffHour(c.pair[0], c.pair[1]), c.hour);
  }
}

// The day type is given outright, so these cases need no date. The last two fields are
// expectations that ChargeCase does not read.
struct TariffCase {
  const char* zone;
  ZoneCode code;
  DayTypeCode day;
  const char* hour_pair;
  double unit_length;
  const char* day_type_name;
};

// Charges a 60-second call through the tariff's day-type choice.
void ChargeCase(ChargingFixture& f, const TariffCase& c) {
  // UnitLength is not set here, so a test decides beforehand what an unreadable hour falls back
  // on.
  f.state.Zone = c.code;
  f.state.DayType = c.day;
  f.state.HourTens = c.hour_pair[0];
  f.state.HourUnits = c.hour_pair[1];
  f.state.ZoneName = c.zone;
  f.state.DurationSeconds = 60;
  f.state.RemainingSeconds = 60;
  // Takes the day type as it stands in the state, unlike ChargeZone, which works it out from the
  // log line; none is set here.
  ChargeOnDayType(*FindTariffZone(c.code), f.state);
}

// Many cases sit in pairs on either side of a change of rate: R50 on a workday goes from 26 to 30
// s between hours 11 and 12, and EURO1 from 7.2 to 9 s between 17 and 18. An hour that slips by
// one place in a table fails here.
TEST(ZoneTariffTest, ChoosesTheUnitLengthByDayTypeAndHour) {
  const TariffCase cases[] = {
      {"CITY", kCity, kMonday, "09", 90, "Werktag"},
      {"CITY", kCity, kSaturday, "09", 150, "Wochenende"},
      {"CITY", kCity, kTuesday, "08", 150, "Werktag"},
      {"CITY", kCity, kSunday, "04", 240, "Wochenende"},
      {"R50", kR50, kWednesday, "11", 26, "Werktag"},
      {"R50", kR50, kWednesday, "12", 30, "Werktag"},
      {"R50", kR50, kThursday, "01", 60, "Werktag"},
      {"R50", kR50, kThursday, "02", 120, "Werktag"},
      {"R50", kR50, kThursday, "05", 45, "Werktag"},
      {"R50", kR50, kSaturday, "02", 60, "Wochenende"},
      {"R200", kR200, kWednesday, "03", 120, "Werktag"},
      {"R200", kR200, kWednesday, "04", 120, "Werktag"},
      {"R200", kR200, kSunday, "03", 30, "Wochenende"},
      {"R200", kR200, kSunday, "05", 21.5, "Wochenende"},
      {"R200", kR200, kMonday, "17", 13.5, "Werktag"},
      {"FERN", kFern, kFriday, "17", 12.5, "Werktag"},
      {"FERN", kFern, kFriday, "18", 20, "Werktag"},
      {"FERN", kFern, kFriday, "20", 20, "Werktag"},
      {"FERN", kFern, kFriday, "21", 25, "Werktag"},
      {"FERN", kFern, kSaturday, "20", 20, "Wochenende"},
      {"FERN", kFern, kSaturday, "21", 25, "Wochenende"},
      {"FERN", kFern, kTuesday, "24", 25, "Werktag"},
      {"EURO1", kEuro1, kThursday, "07", 9, "Werktag"},
      {"EURO1", kEuro1, kThursday, "08", 7.2, "Werktag"},
      {"EURO1", kEuro1, kThursday, "17", 7.2, "Werktag"},
      {"EURO1", kEuro1, kThursday, "18", 9, "Werktag"},
      {"EURO1", kEuro1, kSaturday, "10", 9, "Wochenende"},
      {"EURO1", kEuro1, kSunday, "10", 9, "Wochenende"},
      {"USA", kUsa, kMonday, "12", 5, "Werktag"},
      {"USA", kUsa, kMonday, "07", 5.46, "Werktag"},
      {"USA", kUsa, kSaturday, "12", 5.46, "Wochenende"},
      {"USA", kUsa, kSunday, "24", 5.46, "Wochenende"},
  };
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " day " << c.day << " at "
                                      << c.hour_pair);
    ChargingFixture f;
    ChargeCase(f, c);
    EXPECT_EQ(f.state.UnitLength, c.unit_length);
    EXPECT_EQ(f.state.DayTypeName, c.day_type_name);
    // Metered and written as well.
    EXPECT_GE(f.state.UnitCount, 1);
    // The text runs from the label to the line end, so the zone and the day type name must both
    // match in full.
    EXPECT_NE(f.ReportEntries().find(std::string(" Tarif: ") + c.zone + " " +
                                     c.day_type_name + "\r\n"),
              std::string::npos);
  }
}

// TariffHour lets "24" through, so each table needs an entry at index 24, one more than the hours
// 0 to 23 take up.
TEST(ZoneTariffTest, HourTwentyFourCountsWithTheLateEveningBand) {
  for (const TariffZone& zone : kTariffZones) {
    // Zones with a fixed rate have no bands to compare.
    if (!zone.unit_lengths.by_hour) continue;
    for (const HourTable* table :
         {&zone.unit_lengths.workday, &zone.unit_lengths.weekend}) {
      EXPECT_EQ((*table)[24], (*table)[21]);
      EXPECT_EQ((*table)[23], (*table)[21]);
      EXPECT_EQ((*table)[22], (*table)[21]);
    }
  }
}

// The day type name is still set although no hour is found. At the 26 s left behind, 60 s leave
// 34, 8 and -18, which makes 3 units; the 90 s of CITY would make only 1.
TEST(ZoneTariffTest, UnknownHourKeepsTheUnitLengthOfTheCallBefore) {
  for (const char* pair : {"25", "30", "x1", "  "}) {
    SCOPED_TRACE(pair);
    ChargingFixture f;
    f.state.UnitLength = 26;  // left by the call before, an R50 call
    ChargeCase(f, {"CITY", kCity, kMonday, pair, 26, "Werktag"});
    EXPECT_EQ(f.state.UnitLength, 26);
    EXPECT_EQ(f.state.DayTypeName, "Werktag");
    EXPECT_EQ(f.state.UnitCount, 3);  // 60 s at 26 s a unit
  }
}

// The shortest length of the table for that day type is taken, not of the whole zone or of all
// zones: CITY gives 150 s on a Sunday, though its workday table goes down to 90.
TEST(ZoneTariffTest, UnknownHourWithNoUnitLengthYetTakesTheDearestOfTheTable) {
  const TariffCase cases[] = {
      {"CITY", kCity, kMonday, "25", 90, "Werktag"},
      {"CITY", kCity, kSunday, "25", 150, "Wochenende"},
      {"R50", kR50, kFriday, "3x", 26, "Werktag"},
      {"R200", kR200, kSaturday, "  ", 21.5, "Wochenende"},
      {"FERN", kFern, kTuesday, "99", 11.5, "Werktag"},
      {"EURO1", kEuro1, kWednesday, "25", 7.2, "Werktag"},
      {"EURO1", kEuro1, kSaturday, "25", 9, "Wochenende"},
      {"USA", kUsa, kThursday, "25", 5, "Werktag"},
  };
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " day " << c.day);
    ChargingFixture f;
    // Zero means that no call has set a length yet. With any other usable value the case would
    // test the fallback on the call before.
    ASSERT_EQ(f.state.UnitLength, 0);  // as at the start of a run
    ChargeCase(f, c);
    EXPECT_EQ(f.state.UnitLength, c.unit_length);
    EXPECT_EQ(f.state.DayTypeName, c.day_type_name);
    EXPECT_NE(f.ReportEntries().find(" Tarif: " + std::string(c.zone)),
              std::string::npos);
  }
}

TEST(ZoneTariffTest, DearestRateOfAllZonesIsWelt4) {
  // A null zone widens the search to all zones. The dearest rate is the shortest length, because
  // it makes the most units: 26 s take 12 units at 2.31 s.
  EXPECT_EQ(DearestUnitLength(nullptr, kMonday), 2.31);
}

}  // namespace
}  // namespace durvo
