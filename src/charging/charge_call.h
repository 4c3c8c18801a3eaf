#ifndef DURVO_CHARGING_CHARGE_CALL_H_
#define DURVO_CHARGING_CHARGE_CALL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/day_type.h"
#include "zones/zone_table.h"

namespace durvo {

// The price of one charge unit, in DM.
inline constexpr double kUnitPrice = 0.12;

// What a charged call costs.
struct Charge {
  std::string_view tariff_name;  // "Werktag", "Wochenende", or empty for a
                                 // zone with one rate every day
  double unit_length = 0;        // seconds per unit
  std::int64_t units = 0;
  double cost = 0;  // DM
};

// The table index that the two hour characters of a Connected line name:
// "00" to "24". Any other pair names no hour.
std::optional<std::size_t> TariffHour(char tens, char units);

// What a call is charged by when it has no usable unit length (an hour that
// names no tariff hour, and no earlier call that left one): the shortest
// unit that its zone charges on its day type, so that the total never
// understates the call. A code that is no tariff zone gets the dearest unit
// of all.
double DearestUnitLength(const TariffZone* zone, DayTypeCode day_type);

// Charges a call of `seconds` in `zone` on `day`, begun in the hour that
// `hour_tens` and `hour_units` write. The unit length comes from the zone's
// table for the day type and that hour, or is the zone's fixed length. An
// hour pair that names no hour keeps `unit_length_in_force`, the length the
// call charged before used (0 before the first).
Charge ChargeCall(const TariffZone& zone, const Day& day, char hour_tens,
                  char hour_units, double seconds, double unit_length_in_force);

}  // namespace durvo

#endif  // DURVO_CHARGING_CHARGE_CALL_H_
