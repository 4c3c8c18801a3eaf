#ifndef DURVO_ZONES_ZONE_DRAFT_H_
#define DURVO_ZONES_ZONE_DRAFT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zones/likely_zone.h"
#include "zones/network_centres.h"

namespace durvo {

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
