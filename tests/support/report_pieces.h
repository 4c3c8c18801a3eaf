#ifndef DURVO_TESTS_SUPPORT_REPORT_PIECES_H_
#define DURVO_TESTS_SUPPORT_REPORT_PIECES_H_

#include <cstddef>
#include <string>
#include <vector>

namespace durvo::testing {

// The five header lines every report begins with.
extern const std::string kReportHeader;

// Where a report cut short may end: after the header, after each whole
// entry or notice, and after the total line.
struct ReportLayout {
  std::vector<std::size_t> boundaries;  // ascending
  int entries = 0;
  int notices = 0;
  std::string error;  // empty when the report split cleanly

  bool EndsAtBoundary(std::size_t size) const;
};

// Splits a complete report into its pieces, strictly by line.
ReportLayout SplitReport(const std::string& report);

// The last few bytes of `text`, with line ends and bytes outside ASCII
// made visible.
std::string Tail(const std::string& text);

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_REPORT_PIECES_H_
