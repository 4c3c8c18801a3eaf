#ifndef DURVO_ZONES_LOOK_UP_ZONE_H_
#define DURVO_ZONES_LOOK_UP_ZONE_H_

namespace durvo {

struct CallState;

// Throws RunAbort when durvo.cfg lacks one of its five keyword lines.
void CheckAreaCodeTable(CallState& state);

// Sets state.Zone from the call's destination: 6 for a foreign number,
// otherwise the section of durvo.cfg that lists the area code, or 5.
void LookUpZone(CallState& state);

}  // namespace durvo

#endif  // DURVO_ZONES_LOOK_UP_ZONE_H_
