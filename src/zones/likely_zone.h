#ifndef DURVO_ZONES_LIKELY_ZONE_H_
#define DURVO_ZONES_LIKELY_ZONE_H_

#include <span>

#include "base/bounded_string.h"
#include "base/zone_code.h"
#include "zones/network_centres.h"

namespace durvo {

// The zone the 1996 tariff gave a call over `km` between the centres of
// two local networks: R50 up to 50 km, R200 up to 200 km, FERN beyond.
// CITY went by a published list of neighbours, not by distance, so a
// distance never gives it. Within kLimitMarginKm of 50 or 200 km the
// centres' error and the real boundaries may tip it: `across` is then the
// zone on the limit's other side, else kNoZone.
struct LikelyZone {
  ZoneCode zone = kNoZone;
  ZoneCode across = kNoZone;
};
inline constexpr double kLimitMarginKm = 5;
LikelyZone ZoneAtDistance(double km);

// The caller's own network among the codes under CITY: the one whose
// distances to the other codes there add up to least, since the others
// are its neighbours; the first of equals. A code the table of centres
// lacks is passed over; nullptr where none is left.
const NetworkCentre* OwnNetwork(std::span<const BoundedString<8>> city_codes,
                                std::span<const NetworkCentre> centres);

}  // namespace durvo

#endif  // DURVO_ZONES_LIKELY_ZONE_H_
