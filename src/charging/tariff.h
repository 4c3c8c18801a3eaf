#ifndef DURVO_CHARGING_TARIFF_H_
#define DURVO_CHARGING_TARIFF_H_

#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/money.h"
#include "calendar/calendar_date.h"
#include "calendar/holidays.h"
#include "zones/zone_table.h"

namespace durvo {

// Seconds per charge unit for each hour of the day, 0 to 24. The hour in
// which the connection was made decides for the whole call.
using HourTable = std::array<double, 25>;

// The units of one kind of day, by hour: how long one lasts, and what it
// costs (a sheet may price some bands at a unit of its own, as from April
// 1999 the night's 6 Pf beside the day's 12 Pf).
struct HourUnits {
  HourTable seconds{};
  std::array<Money, 25> price{};

  friend bool operator==(const HourUnits&, const HourUnits&) = default;
};

// Days of every year that a sheet charges by tables of their own where
// they are working days: the working days of 27 to 30 December, say.
struct DaySet {
  std::string name;  // as a zone's table names it, and the outputs show it
  MonthDay first;
  MonthDay last;  // the same year's, not before `first`

  bool Contains(MonthDay day) const { return !(day < first) && !(last < day); }
};

// The units in one zone: by kind of day and hour (a working-day table, a
// weekend table, and where the sheet gives them, tables for holidays and
// for its day sets), or one unit at every hour of every day.
struct UnitLengths {
  bool by_hour = false;
  HourUnits workday;
  HourUnits weekend;  // Saturdays and Sundays, and holidays without their own
  std::optional<HourUnits> holiday;
  // By the sheet's day sets, in their order: the working days of a set
  // without a table of this zone's are working days like any.
  std::vector<std::optional<HourUnits>> day_sets;
  double fixed = 0;  // when not by hour
  Money fixed_price;
};

// The connection a sheet is for, where its sources price them apart.
enum class LineKind : std::uint8_t { kAnalog, kIsdn };

// A cost a source published for a call under the tariff: a test the
// tariff must pass.
struct PublishedCost {
  std::size_t line = 0;  // in its file
  const TariffZone* zone = nullptr;
  // The kind of day: a working day, a weekend's, a holiday, or the
  // working day of a day set (`day_set`, the sheet's index).
  enum class Days : std::uint8_t { kWorkday, kWeekend, kHoliday, kDaySet };
  Days days = Days::kWorkday;
  std::size_t day_set = 0;
  unsigned hour = 0;  // the hour the connection began in, 0..24
  double seconds = 0;
  // What the call cost, to the pfennig; or, with `per_minute`, what a
  // minute cost, to the figure's last digit (`digits` after the comma).
  Money cost;
  bool per_minute = false;
  unsigned digits = 2;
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
  Money unit_price;  // of the bands that name no price of their own
  // Analogue or ISDN lines alone; nothing: both alike.
  std::optional<LineKind> line_kind;
  // By TariffZoneIndex; nothing for a zone the sheet does not give.
  std::array<std::optional<UnitLengths>, kTariffZones.size()> zones;
  // By TariffZoneIndex: zones it gives that no source vouches for (the
  // tool's first tables, kept as they always priced).
  std::array<bool, kTariffZones.size()> unsourced{};
  // Days of every year it charges as holidays.
  std::vector<MonthDay> special_days;
  std::vector<DaySet> day_sets;
  // Written as notes at the top of the file: how its zones map onto the
  // tool's, what its figures rest on.
  std::vector<std::string> notes;
  std::vector<PublishedCost> published_costs;

  // Whether it prices calls made on `line`.
  bool Serves(LineKind line) const { return !line_kind || *line_kind == line; }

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
    const auto add = [&](const HourUnits& units) {
      lengths.insert(lengths.end(), units.seconds.begin(), units.seconds.end());
    };
    add(unit->workday);
    add(unit->weekend);
    if (unit->holiday) add(*unit->holiday);
    for (const auto& table : unit->day_sets) {
      if (table) add(*table);
    }
  }
  return lengths;
}

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_H_
