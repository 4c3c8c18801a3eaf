#ifndef DURVO_CHARGING_CHARGE_CALL_H_
#define DURVO_CHARGING_CHARGE_CALL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/calendar_date.h"
#include "calendar/day_type.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"

namespace durvo {

// What a charged call costs.
struct Charge {
  std::string_view tariff_name;  // "Werktag", "Wochenende", or empty for a
                                 // zone with one rate every day
  double unit_length = 0;        // seconds per unit
  std::int64_t units = 0;
  double cost = 0;  // DM
  const Tariff* tariff = nullptr;  // the sheet that priced it
  Estimate estimate = Estimate::kNone;
  // With an estimate after the last tariff: the last day the sources
  // vouch for the sheet.
  std::optional<CalendarDate> vouched_until;
};

// The table index that the two hour characters of a Connected line name:
// "00" to "24". Any other pair names no hour.
std::optional<std::size_t> TariffHour(char tens, char units);

// What a call is charged by when it has no usable unit length (an hour that
// names no tariff hour, and no earlier call that left one): the shortest
// unit that its zone charges on its day type, so that the total never
// understates the call.
double DearestUnitLength(const UnitLengths& lengths, DayTypeCode day_type);

// The call's day as `tariff` charges it: a day the tariff treats apart
// (`date`, where it can be read) counts as a holiday.
Day TariffDay(const Tariff& tariff, const Day& day,
              const std::optional<CalendarDate>& date);

// Charges a call of `seconds` with the tariff `choice` names, on `day`,
// begun in the hour that `hour_tens` and `hour_units` write. The unit
// length comes from the zone's table for the day type and that hour, or is
// the zone's fixed length. An hour pair that names no hour keeps
// `unit_length_in_force`, the length the call charged before used (0
// before the first). `choice.lengths` must be set.
Charge ChargeCall(const TariffChoice& choice, const Day& day, char hour_tens,
                  char hour_units, double seconds, double unit_length_in_force);

// What `tariff` charges for the call `published` describes, in DM.
double CostOf(const Tariff& tariff, const PublishedCost& published);

}  // namespace durvo

#endif  // DURVO_CHARGING_CHARGE_CALL_H_
