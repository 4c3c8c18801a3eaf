#include "zones/report_missing_area_code.h"

namespace durvo {

void ReportMissingAreaCode(CallState&) {}  // not yet built

}  // namespace durvo
