#include "charging/meter_call.h"

namespace durvo {

void MeterCall(CallState&) {}  // not yet built

}  // namespace durvo
