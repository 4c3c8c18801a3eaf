#ifndef DURVO_ZONES_ZONE_DRAFT_H_
#define DURVO_ZONES_ZONE_DRAFT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zones/network_centres.h"

namespace durvo {

// The domestic zones as the tariff of 1996 drew them by distance between
// local networks: R50 up to 50 km, R200 up to 200 km, FERN beyond. CITY is
// the own network and its neighbours (the Nahbereich), a published list
// and no distance, which the distance alone cannot give.
inline constexpr double kRegional50LimitKm = 50;
inline constexpr double kRegional200LimitKm = 200;
// The centres are those of bounding boxes, a few kilometres off a
// network's own middle: closer to a limit than this, a code may lie on
// its other side.
inline constexpr double kZoneLimitMarginKm = 5;

enum class DistanceZone : std::uint8_t { kR50, kR200, kFern };

// The zone of a network `km` from the own one.
DistanceZone ZoneAtDistance(double km);
// Whether `km` lies within kZoneLimitMarginKm of 50 km or 200 km.
bool NearZoneLimit(double km);

// The area codes that logs dial, as they write them ("0221"), for a draft
// of only those.
struct DialledCodes {
  struct Code {
    std::string code;
    std::uint64_t calls = 0;
  };
  std::vector<Code> codes;  // each once, in any order
  // Calls to further codes, beyond the codes a draft takes.
  std::uint64_t calls_left_out = 0;
};

// A durvo.cfg, as the tool reads it, for a caller in the network `own`
// (one of `centres`): free text saying where the zones come from and what
// is left to the user, the own code under CITY, the others under R50, R200
// and FERN by distance, each zone's codes sorted. After ENDE, where the
// tool reads nothing, the codes near a limit with their distance, to be
// checked, and the dialled codes of no network in the table. `dialled`:
// only these codes; nullptr, every code of the table. The text is ASCII,
// with LF line ends.
std::string ZoneDraft(const NetworkCentre& own,
                      std::span<const NetworkCentre> centres,
                      const DialledCodes* dialled);

}  // namespace durvo

#endif  // DURVO_ZONES_ZONE_DRAFT_H_
