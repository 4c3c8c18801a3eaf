#include "log/read_call_record.h"

namespace durvo {

void ReadCallRecord(CallState&) {}  // not yet built

}  // namespace durvo
