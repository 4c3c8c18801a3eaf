#ifndef DURVO_ZONES_LOOK_UP_ZONE_H_
#define DURVO_ZONES_LOOK_UP_ZONE_H_

#include <optional>
#include <string_view>

#include "base/destination_kind.h"
#include "base/zone_code.h"
#include "zones/destination.h"

namespace durvo {

class AreaCodeIndex;

// The zone of a call from its destination: kAusland for a foreign number
// (the table is not consulted), otherwise the section of the table that
// lists the area code, or kAreaCodeMissing. Nothing when the area code
// equals the "R50", "R200", "FERN" or "ENDE" line itself: that assigns no
// zone, and the call keeps the zone of the call before.
std::optional<ZoneCode> LookUpZone(DestinationKindCode kind,
                                   std::string_view area_code,
                                   const AreaCodeIndex& table);

// The destination of a call, from its zone lookup and, for a foreign
// number, its country code. `zone_left_behind` is the zone the call before
// ended with (kNoZone for the first call of a run): a call whose lookup
// assigns no zone is dispatched on it.
Destination ClassifyCall(DestinationKindCode kind, std::string_view area_code,
                         std::string_view country_code_text,
                         const AreaCodeIndex& table, ZoneCode zone_left_behind);

}  // namespace durvo

#endif  // DURVO_ZONES_LOOK_UP_ZONE_H_
