#ifndef DURVO_OUTPUT_CSV_EXPORT_H_
#define DURVO_OUTPUT_CSV_EXPORT_H_

#include <string>
#include <string_view>

#include "output/file_output.h"

namespace durvo {

// --csv: every call the run looks at, as a CSV file a spreadsheet reads:
// UTF-8, comma-separated, '.' as the decimal point, CR LF line ends, fields
// quoted where they hold a comma, a quote or a line end. A field that a
// spreadsheet would run as a formula gets an apostrophe in front, so that it
// stays text.
class CsvExport : public FileOutput {
 public:
  CsvExport(FileSystem& file_system, std::string path);

  // Whether `head`, the first bytes of a file, begin as this export's files
  // do, those of earlier versions included: such a file may be replaced.
  static bool Recognises(std::string_view head);

  Status Add(const CallOutcome& outcome) override;
  Status Finish(const RunFacts& run) override;

 private:
  void WriteHeaderOnce();
  void WriteField(std::string_view text, bool last = false);

  bool header_written_ = false;
  std::string utf8_;  // one field as UTF-8, the buffer kept for the next
};

// Whether a spreadsheet would take `field` for a formula: it begins with
// '=', '@', a tab or a CR, or with '+' or '-' and is more than a number or
// a phone number ("+49 221 4711", "-1.50" stay as they are).
bool RunsAsFormula(std::string_view field);

}  // namespace durvo

#endif  // DURVO_OUTPUT_CSV_EXPORT_H_
