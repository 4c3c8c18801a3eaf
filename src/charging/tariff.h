#ifndef DURVO_CHARGING_TARIFF_H_
#define DURVO_CHARGING_TARIFF_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_date.h"
#include "calendar/holidays.h"
#include "zones/zone_table.h"

namespace durvo {

// Seconds per charge unit for each hour of the day, 0 to 24. The hour in
// which the connection was made decides for the whole call.
using HourTable = std::array<double, 25>;

// Seconds per charge unit in one zone: by day type and hour (a working-day
// table and a weekend-and-holiday table), or one length at every hour of
// every day.
struct UnitLengths {
  bool by_hour = false;
  HourTable workday{};
  HourTable weekend{};
  double fixed = 0;  // when not by hour
};

// A cost a source published for a call under the tariff: a test the
// tariff must pass.
struct PublishedCost {
  std::size_t line = 0;  // in its file
  const TariffZone* zone = nullptr;
  bool working_day = true;
  unsigned hour = 0;  // the hour the connection began in, 0..24
  double seconds = 0;
  double cost = 0;  // DM
};

// One tariff sheet, as a tariff file writes it: from when it applies, what
// a unit costs, and how long a unit lasts in each zone it gives.
struct Tariff {
  std::string name;           // what --tarif and the outputs call it
  std::size_t name_line = 0;  // the line of its file that names it
  std::string title;          // one line for people
  std::vector<std::string> sources;
  CalendarDate from;               // the first day it applies
  std::optional<CalendarDate> to;  // the last day its sources vouch for
  double unit_price = 0;           // DM
  // By TariffZoneIndex; nothing for a zone the sheet does not give.
  std::array<std::optional<UnitLengths>, kTariffZones.size()> zones;
  // Days of every year it charges as holidays.
  std::vector<MonthDay> special_days;
  // Written as notes at the top of the file: how its zones map onto the
  // tool's, what its figures rest on.
  std::vector<std::string> notes;
  std::vector<PublishedCost> published_costs;

  const UnitLengths* LengthsOf(const TariffZone& zone) const {
    const auto& lengths = zones[TariffZoneIndex(zone)];
    return lengths ? &*lengths : nullptr;
  }
  bool IsSpecialDay(const CalendarDate& date) const {
    const MonthDay day{date.month, date.day};
    for (const MonthDay& special : special_days) {
      if (special == day) return true;
    }
    return false;
  }
};

// Every unit length `tariff` gives, in any zone, on any day, at any hour.
inline std::vector<double> UnitLengthsOf(const Tariff& tariff) {
  std::vector<double> lengths;
  for (const TariffZone& zone : kTariffZones) {
    const UnitLengths* unit = tariff.LengthsOf(zone);
    if (unit == nullptr) continue;
    if (!unit->by_hour) {
      lengths.push_back(unit->fixed);
      continue;
    }
    lengths.insert(lengths.end(), unit->workday.begin(), unit->workday.end());
    lengths.insert(lengths.end(), unit->weekend.begin(), unit->weekend.end());
  }
  return lengths;
}

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_H_
