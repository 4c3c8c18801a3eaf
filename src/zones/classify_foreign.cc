#include "zones/classify_foreign.h"

namespace durvo {

void ClassifyForeign(CallState&) {}  // not yet built

}  // namespace durvo
