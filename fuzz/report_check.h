#ifndef DURVO_FUZZ_REPORT_CHECK_H_
#define DURVO_FUZZ_REPORT_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace durvo::fuzz {

// What a complete report held, piece by piece.
struct ReportSummary {
  int entries = 0;
  int notices = 0;
  std::int64_t entry_cents = 0;  // sum of the entries' costs
  std::int64_t total_cents = 0;  // the amount of the total line
  std::string total_text;        // that amount as written
};

// Splits the report of a run that ended normally into the header, whole
// call entries and missing-code notices, and the total piece, and checks
// each entry on its own: a known weekday, a known zone with a day type that
// fits it, a cost of whole units of 0.12 DM that fits the duration. Ends
// the process through Fail on the first line that breaks the layout.
ReportSummary CheckCompleteReport(std::string_view report);

}  // namespace durvo::fuzz

#endif  // DURVO_FUZZ_REPORT_CHECK_H_
