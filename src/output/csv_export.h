#ifndef DURVO_OUTPUT_CSV_EXPORT_H_
#define DURVO_OUTPUT_CSV_EXPORT_H_

#include <string>

#include "platform/text_file.h"

namespace durvo {

struct CallOutcome;

// Every call the run looks at, as a CSV file a spreadsheet reads: UTF-8,
// comma-separated, '.' as the decimal point, CR LF line ends, fields quoted
// where they hold a comma, a quote or a line end. Like the report, each
// row goes out whole or not at all.
class CsvExport {
 public:
  explicit CsvExport(FileSystem& file_system) : file_(file_system) {}

  // Creates (or replaces) the file with its header row. Throws FileError.
  void Create(const std::string& path);
  void Add(const CallOutcome& outcome);
  void Close();
  bool is_open() const { return file_.is_open(); }

 private:
  void WriteField(std::string_view text, bool last = false);

  TextFile file_;
  std::string utf8_;  // one field as UTF-8, the buffer kept for the next
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_CSV_EXPORT_H_
