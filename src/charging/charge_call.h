#ifndef DURVO_CHARGING_CHARGE_CALL_H_
#define DURVO_CHARGING_CHARGE_CALL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/day_type_code.h"
#include "base/money.h"
#include "calendar/calendar_date.h"
#include "calendar/day_type.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"

namespace durvo {

// One charge unit: how long it lasts and what it costs.
struct Unit {
  double seconds = 0;
  Money price;
};

// What a charged call costs.
struct Charge {
  // "Werktag", "Wochenende", "Feiertag" where holidays have a table of
  // their own, or the name of the sheet's day set whose table charged it;
  // empty for a zone with one rate every day.
  std::string_view tariff_name;
  double unit_length = 0;  // seconds per unit
  Money unit_price;
  std::int64_t units = 0;
  Money cost;                      // exact; shown to the pfennig
  const Tariff* tariff = nullptr;  // the sheet that priced it
  Estimate estimate = Estimate::kNone;
  // With an estimate after the last tariff: the last day the sources
  // vouch for the sheet.
  std::optional<CalendarDate> vouched_until;

  Unit unit() const { return {unit_length, unit_price}; }
};

// What a call is charged by when it has no usable unit (an hour that names
// no tariff hour, and no earlier call that left one): the unit of the
// table that costs most a second, the shortest of one price, so that the
// total never understates the call.
Unit DearestUnit(const HourUnits& table);

// The call's day as `tariff` charges it: a day the tariff treats apart
// (`date`, where it can be read) counts as a holiday.
inline Day TariffDay(const Tariff& tariff, const Day& day,
                     const std::optional<CalendarDate>& date) {
  Day charged = day;
  if (date && tariff.IsSpecialDay(*date)) {
    charged.holiday = true;
    charged.day_type = kSaturday;
  }
  return charged;
}

// Charges a call of `seconds` with the tariff `choice` names, on `day`
// (`date`: the same, where it can be read), begun in `hour` (0 to 24). The
// unit comes from the zone's table for the day (a holiday's own, a day
// set's, or the working day's or the weekend's) and that hour, or is the
// zone's fixed one. A call without an hour keeps `in_force`, the unit the
// call charged before used (none before the first). `choice.lengths` must
// be set.
Charge ChargeCall(const TariffChoice& choice, const Day& day,
                  std::optional<std::uint8_t> hour, double seconds,
                  const Unit& in_force,
                  const std::optional<CalendarDate>& date = std::nullopt);

// Charges a call as a run charges each: on `day`, the calendar's answer
// for its closing date (`date`, where it can be read), which becomes the
// day as the sheet counts it (TariffDay: a day the sheet treats apart is a
// holiday); then ChargeCall.
inline Charge ChargeCallOn(const TariffChoice& choice, Day& day,
                           const std::optional<CalendarDate>& date,
                           std::optional<std::uint8_t> hour, double seconds,
                           const Unit& in_force) {
  day = TariffDay(*choice.tariff, day, date);
  return ChargeCall(choice, day, hour, seconds, in_force, date);
}

// How `tariff` charges the call `published` describes (for a price per
// minute, a call of an hour).
Charge ChargeOf(const Tariff& tariff, const PublishedCost& published);

// Whether `tariff` gives the figure `published` quotes: a call's cost to
// the pfennig; a price per minute to half the last digit it is written
// with, over an hour, with one unit more for the one a call begins with.
bool Gives(const Tariff& tariff, const PublishedCost& published);

}  // namespace durvo

#endif  // DURVO_CHARGING_CHARGE_CALL_H_
