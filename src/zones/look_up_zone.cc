#include "zones/look_up_zone.h"

namespace durvo {

void CheckAreaCodeTable(CallState&) {}  // not yet built
void LookUpZone(CallState&) {}  // not yet built

}  // namespace durvo
