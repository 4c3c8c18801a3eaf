#ifndef DURVO_OUTPUT_XLSX_EXPORT_H_
#define DURVO_OUTPUT_XLSX_EXPORT_H_

#include <cstdint>
#include <string>

#include "output/file_output.h"
#include "platform/workbook.h"

namespace durvo {

// --xlsx: the run as a workbook that a spreadsheet opens with the right
// types: a sheet of the calls with the CSV's columns (dates as dates, times
// as times, numbers and area codes as text, seconds and units as integers,
// amounts in DM and euro with their currency), then sheets of the totals by
// zone, month, number and tariff, each ending in a row of sums written as
// formulas. Amounts are the exact figures, shown with two decimals, so that
// a sum of them gives the report's total.
class XlsxExport : public FileOutput {
 public:
  XlsxExport(FileSystem& file_system, std::string path);

  // Whether a file ends as this export's workbooks do (the mark in the zip
  // comment): such a file may be replaced.
  static bool Recognises(const FileEnds& ends);

  // The temporary file beside the target, and the library's directory.
  Status Create(const OutputTarget& target) override;
  Status Add(const CallOutcome& outcome) override;
  Status Finish(const RunFacts& run) override;

 private:
  // A sheet of calls with its header; a further one where a sheet is full.
  void StartCallSheet();

  Workbook workbook_;
  int call_sheets_ = 0;
  std::uint32_t row_ = 0;  // the last row written on the current call sheet
  std::string utf8_;       // a cell's text, the buffer kept for the next
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_XLSX_EXPORT_H_
