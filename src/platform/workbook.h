#ifndef DURVO_PLATFORM_WORKBOOK_H_
#define DURVO_PLATFORM_WORKBOOK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"

namespace durvo {

class AtomicFile;
class FileSystem;

// How a cell shows its value. Each style has a bold form, for headers and
// totals.
enum class CellStyle {
  kText,
  kWhole,     // an integer as it is: 1234
  kCount,     // an integer with thousands: 1.234
  kDm,        // 1.234,56 DM
  kEuro,      // 1.234,56 €
  kDate,      // 02.01.1996
  kTime,      // 09:15:00
  kDuration,  // hours beyond a day: 27:45:00
  kMonth,     // the first of a month, shown as "Januar 1996"
  kPercent,   // a share with one decimal: 0.125 as 12,5 %
};
inline constexpr int kCellStyles = 10;

// A spreadsheet workbook (.xlsx) of typed cells, written through
// libxlsxwriter one row after the other, so that its memory stays flat
// however many rows it takes; the library's files go into a directory of
// the run's own. Strings are UTF-8. The first failure is kept and shows
// at WriteTo.
class Workbook {
 public:
  // The rows a sheet can hold, the header included.
  static constexpr std::uint32_t kMaxRows = 1'048'576;

  // Whether this build writes workbooks (it has libxlsxwriter).
  static bool BuiltIn();

  explicit Workbook(FileSystem& file_system);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Makes the directory of the run's own and the workbook in it.
  // `shown_path` names the workbook in every message.
  Status Create(std::string shown_path);

  // A new sheet, which the cells after it go to. Its rows are written in
  // order: a cell in a row above the last one written is lost.
  void AddSheet(std::string_view name);
  void Text(std::uint32_t row, std::uint16_t column, std::string_view utf8,
            bool bold = false);
  void Number(std::uint32_t row, std::uint16_t column, double value,
              CellStyle style, bool bold = false);
  void Date(std::uint32_t row, std::uint16_t column, int year, unsigned month,
            unsigned day, CellStyle style = CellStyle::kDate,
            bool bold = false);
  // A formula in the spreadsheet's English form ("=SUM(B2:B9)"), with the
  // value it gives, for readers that do not compute.
  void Formula(std::uint32_t row, std::uint16_t column,
               std::string_view formula, double value, CellStyle style,
               bool bold = false);
  // The same for a formula that gives a text ("" where it has no figure).
  void TextFormula(std::uint32_t row, std::uint16_t column,
                   std::string_view formula, std::string_view utf8,
                   CellStyle style);
  // The current sheet's first row stays in view; with `filter`, it gets a
  // filter over its columns down to the last row written.
  void FreezeHeader(bool filter);

  // Finishes the workbook (every column as wide as its widest cell),
  // checks that the library wrote every part of it whole, and copies it
  // into `file`, marked as the tool's own in the zip comment at its end.
  Status WriteTo(AtomicFile& file);

 private:
  struct Book;
  std::unique_ptr<Book> book_;
  FileSystem& file_system_;
};

// Whether `tail`, the last bytes of a file, end as a workbook of this tool:
// a zip archive whose comment is the tool's mark.
bool IsOwnWorkbookTail(std::string_view tail);

}  // namespace durvo

#endif  // DURVO_PLATFORM_WORKBOOK_H_
