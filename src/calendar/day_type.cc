#include "calendar/day_type.h"

namespace durvo {

void DetermineWeekday(CallState&) {}  // not yet built
void DetermineDayType(CallState&) {}  // not yet built

}  // namespace durvo
