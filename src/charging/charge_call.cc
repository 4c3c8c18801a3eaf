#include "charging/charge_call.h"

#include <algorithm>

#include "base/day_type_code.h"
#include "charging/charge_units.h"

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
    if (!lengths.by_hour) {
      dearest = std::min(dearest, lengths.fixed);
      continue;
    }
    for (const HourTable* table : {&lengths.workday, &lengths.weekend}) {
      dearest =
          std::min(dearest, *std::min_element(table->begin(), table->end()));
    }
  }
  return dearest;
}();

}  // namespace

std::optional<std::size_t> TariffHour(char tens, char units) {
  const char last_units = tens == '2' ? '4' : '9';
  if (tens < '0' || tens > '2' || units < '0' || units > last_units) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(tens - '0') * 10 +
         static_cast<std::size_t>(units - '0');
}

double DearestUnitLength(const TariffZone* zone, DayTypeCode day_type) {
  if (zone == nullptr) return kDearestUnitLength;
  const UnitLengths& lengths = zone->unit_lengths;
  if (!lengths.by_hour) return lengths.fixed;
  return ShortestUnit(IsWorkingDay(day_type) ? lengths.workday
                                             : lengths.weekend);
}

Charge ChargeCall(const TariffZone& zone, const Day& day, char hour_tens,
                  char hour_units, double seconds,
                  double unit_length_in_force) {
  Charge charge;
  charge.unit_length = unit_length_in_force;
  const UnitLengths& lengths = zone.unit_lengths;
  if (!lengths.by_hour) {
    charge.unit_length = lengths.fixed;
  } else {
    const bool working_day = IsWorkingDay(day.day_type);
    if (const std::optional<std::size_t> hour =
            TariffHour(hour_tens, hour_units)) {
      charge.unit_length =
          (working_day ? lengths.workday : lengths.weekend)[*hour];
    }
    charge.tariff_name = working_day ? "Werktag" : "Wochenende";
  }
  // Counting by a length that is not positive would never end.
  if (!IsUsableUnitLength(charge.unit_length)) {
    charge.unit_length = DearestUnitLength(&zone, day.day_type);
  }
  charge.units = CountUnits(seconds, charge.unit_length);
  charge.cost = static_cast<double>(charge.units) * kUnitPrice;
  return charge;
}

}  // namespace durvo
