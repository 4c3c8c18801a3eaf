#ifndef DURVO_CHARGING_ZONE_TARIFF_H_
#define DURVO_CHARGING_ZONE_TARIFF_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "zones/zone_table.h"

namespace durvo {

struct CallState;

// The table index that the two hour characters of a Connected line name:
// "00" to "24". Any other pair names no hour.
std::optional<std::size_t> TariffHour(char tens, char units);

// What a call is charged by when it has no usable unit length (an hour that
// names no tariff hour, and no earlier call that left one): the shortest
// unit that its zone charges on its day type, so that the total never
// understates the call. A code that is no tariff zone gets the dearest unit
// of all.
double DearestUnitLength(const TariffZone* zone, std::uint16_t day_type);

// Charges the call in hand in `zone`: determines the day type, sets the
// unit length by the day type and the hour of the connection (or to the
// zone's fixed length), names the day type where the zone has tables, and
// meters the call. An hour pair that names no hour keeps the unit length of
// the call charged before.
void ChargeZone(const TariffZone& zone, CallState& state);

// ChargeZone without its first step, on the day type already in the state.
void ChargeOnDayType(const TariffZone& zone, CallState& state);

}  // namespace durvo

#endif  // DURVO_CHARGING_ZONE_TARIFF_H_
