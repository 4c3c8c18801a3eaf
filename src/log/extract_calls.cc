#include "log/extract_calls.h"

namespace durvo {

void ExtractCalls(CallState&) {}  // not yet built

}  // namespace durvo
