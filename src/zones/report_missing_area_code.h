#ifndef DURVO_ZONES_REPORT_MISSING_AREA_CODE_H_
#define DURVO_ZONES_REPORT_MISSING_AREA_CODE_H_

namespace durvo {

struct CallState;

// Writes the notice for an area code that durvo.cfg lacks, in place of a
// charge, to the report and the console.
void ReportMissingAreaCode(CallState& state);

}  // namespace durvo

#endif  // DURVO_ZONES_REPORT_MISSING_AREA_CODE_H_
