/*
 * Picks a call's unit length from its zone's data and hands the call to metering. ChargeZone
 * settles the day type, then ChargeOnDayType writes the length into the CallState for MeterCall to
 * read. MeterCall does not clear that length, so a call whose hour pair names no hour is counted
 * by the one still there.
 */
#include "charging/zone_tariff.h"

#include <algorithm>

#include "base/day_type_code.h"
#include "calendar/day_type.h"
#include "charging/meter_call.h"
#include "driver/call_state.h"

namespace durvo {
namespace {

double ShortestUnit(const HourTable& table) {
  return *std::min_element(table.begin(), table.end());
}

// The shortest unit of all zones, days and hours: the dearest rate there is.
constexpr double kDearestUnitLength = [] {
  double dearest = kTariffZones[0].unit_lengths.workday[0];
  for (const TariffZone& zone : kTariffZones) {
    const UnitLengths& lengths = zone.unit_lengths;
    // A zone with a fixed length is compared by that length alone; its hour tables are not
    // consulted.
    if (!lengths.by_hour) {
      dearest = std::min(dearest, lengths.fixed);
      continue;
    }
    for (const HourTable* table : {&lengths.workday, &lengths.weekend}) {
      dearest = std::min(dearest,
                         *std::min_element(table->begin(), table->end()));
    }
  }
  return dearest;
}();

}  // namespace

std::optional<std::size_t> TariffHour(char tens, char units) {
  // After a '2' the second digit may go up to 4 only, so "24" gives index 24 while "25" gives
  // nothing.
  const char last_units = tens == '2' ? '4' : '9';
  if (tens < '0' || tens > '2' || units < '0' || units > last_units) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(tens - '0') * 10 +
         static_cast<std::size_t>(units - '0');
}

double DearestUnitLength(const TariffZone* zone, std::uint16_t day_type) {
  if (zone == nullptr) return kDearestUnitLength;
  const UnitLengths& lengths = zone->unit_lengths;
  if (!lengths.by_hour) return lengths.fixed;
  return ShortestUnit(IsWorkingDay(day_type) ? lengths.workday
                                             : lengths.weekend);
}

void ChargeZone(const TariffZone& zone, CallState& state) {
  // The weekday's name goes into every entry, whatever the zone.
  DetermineDayType(state);
  ChargeOnDayType(zone, state);
}

void ChargeOnDayType(const TariffZone& zone, CallState& state) {
  const UnitLengths& lengths = zone.unit_lengths;
  if (!lengths.by_hour) {
    // The same rate every day: DayTypeName stays empty.
    state.UnitLength = lengths.fixed;
  } else {
    const bool working_day = IsWorkingDay(state.DayType);
    if (const std::optional<std::size_t> hour =
            TariffHour(state.HourTens, state.HourUnits)) {
      state.UnitLength =
          (working_day ? lengths.workday : lengths.weekend)[*hour];
    }
    state.DayTypeName = working_day ? "Werktag" : "Wochenende";
  }
  // Comes last: it prints the day type's name set above, and once the entry is written it clears
  // the call's lines, area code and duration.
  MeterCall(state);
}

}  // namespace durvo
