#ifndef DURVO_OUTPUT_CSV_EXPORT_H_
#define DURVO_OUTPUT_CSV_EXPORT_H_

#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace durvo {

struct CallOutcome;

// Every call the run looks at, as a CSV file a spreadsheet reads: UTF-8,
// comma-separated, '.' as the decimal point, CR LF line ends, fields quoted
// where they hold a comma, a quote or a line end. A field that a
// spreadsheet would run as a formula gets an apostrophe in front, so that it
// stays text. The file is written whole under a temporary name and takes
// its name at the end: a failed run leaves the earlier CSV as it was.
class CsvExport {
 public:
  CsvExport(FileSystem& file_system, std::string path)
      : file_(file_system, std::move(path)) {}

  // Whether `head`, the first bytes of a file, begin as this export's files
  // do, those of earlier versions included: such a file may be replaced.
  static bool Recognises(std::string_view head);

  // Makes the temporary file beside `target` and writes the header row.
  // Throws FileError.
  void Create(const OutputTarget& target);
  void Add(const CallOutcome& outcome);
  // Gives the file its name. Throws FileError.
  void Finish();
  bool is_open() const { return file_.is_open(); }
  const AtomicFile& file() const { return file_; }

 private:
  void WriteField(std::string_view text, bool last = false);

  AtomicFile file_;
  std::string utf8_;  // one field as UTF-8, the buffer kept for the next
};

// Whether a spreadsheet would take `field` for a formula: it begins with
// '=', '@', a tab or a CR, or with '+' or '-' and is more than a number or
// a phone number ("+49 221 4711", "-1.50" stay as they are).
bool RunsAsFormula(std::string_view field);

}  // namespace durvo

#endif  // DURVO_OUTPUT_CSV_EXPORT_H_
