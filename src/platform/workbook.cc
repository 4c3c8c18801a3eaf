#include "platform/workbook.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/private_directory.h"
#include "platform/process.h"
#include "platform/zip_check.h"

#if defined(DURVO_HAVE_XLSXWRITER)
#include <xlsxwriter.h>

#include <cstdio>
#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#endif
#endif

namespace durvo {
namespace {

// The archive comment that marks a workbook as the tool's own: a later run
// may replace a file that ends so.
constexpr std::string_view kMark = "Geschrieben von durvo2";
constexpr std::size_t kEndRecordSize = 22;

}  // namespace

bool IsOwnWorkbookTail(std::string_view tail) {
  if (!tail.ends_with(kMark) || tail.size() < kEndRecordSize + kMark.size()) {
    return false;
  }
  const std::string_view end =
      tail.substr(tail.size() - kMark.size() - kEndRecordSize, kEndRecordSize);
  const std::size_t comment_length =
      static_cast<unsigned char>(end[20]) |
      static_cast<std::size_t>(static_cast<unsigned char>(end[21])) << 8;
  return end.starts_with("PK\x05\x06") && comment_length == kMark.size();
}

#if defined(DURVO_HAVE_XLSXWRITER)

namespace {

constexpr std::string_view kFileName = "mappe.xlsx";
// Columns grow with their widest cell up to this many characters.
constexpr double kMaxWidth = 60;
constexpr std::size_t kCopyBlock = 64 * 1024;

const char* NumberFormat(CellStyle style) {
  switch (style) {
    case CellStyle::kText: return nullptr;
    case CellStyle::kWhole: return "0";
    case CellStyle::kCount: return "#,##0";
    case CellStyle::kDm: return "#,##0.00 [$DM-407]";
    case CellStyle::kEuro: return "#,##0.00 [$€-407]";
    case CellStyle::kDate: return "dd.mm.yyyy";
    case CellStyle::kTime: return "hh:mm:ss";
    case CellStyle::kDuration: return "[h]:mm:ss";
    case CellStyle::kMonth: return "mmmm yyyy";
    case CellStyle::kPercent: return "0.0 %";
  }
  return nullptr;
}

double Digits(double value) {
  const double size = std::fabs(value);
  return size < 10 ? 1 : std::floor(std::log10(size)) + 1;
}

// How many characters a number takes as its style shows it.
double WidthOf(double value, CellStyle style) {
  const double digits = std::min(Digits(value), 20.0);
  const double thousands = std::floor((digits - 1) / 3);
  const double sign = value < 0 ? 1 : 0;
  switch (style) {
    case CellStyle::kText:
    case CellStyle::kWhole: return sign + digits;
    case CellStyle::kCount: return sign + digits + thousands;
    case CellStyle::kDm: return sign + digits + thousands + 3 + 3;
    case CellStyle::kEuro: return sign + digits + thousands + 3 + 2;
    case CellStyle::kDate: return 10;
    case CellStyle::kTime: return 8;
    case CellStyle::kDuration: return Digits(value * 24) + 6;
    case CellStyle::kMonth: return 14;  // "September 1996"
    case CellStyle::kPercent: return Digits(value * 100) + sign + 4;
  }
  return digits;
}

double CodePoints(std::string_view utf8) {
  return static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

#ifdef _WIN32
// `wide` in the ANSI code page, where it spells every character.
std::optional<std::string> Ansi(const std::wstring& wide) {
  BOOL lossy = FALSE;
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                         wide.c_str(), -1, nullptr, 0,
                                         nullptr, &lossy);
  if (size <= 0 || lossy) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                        ansi.data(), size, nullptr, &lossy);
  ansi.pop_back();  // the terminating NUL
  if (lossy) return std::nullopt;
  return ansi;
}
#endif

// The directory as the library opens it. On Windows the mingw build of the
// library opens files through the C runtime's narrow calls, in the ANSI
// code page: a folder the code page cannot spell (C:\Users\Jürgen on a
// Russian Windows) is given by its short name, where the volume keeps one.
// Nothing where neither works.
std::optional<std::string> LibraryDirectory(const std::string& path) {
#ifdef _WIN32
  const std::wstring wide = std::filesystem::path(path).wstring();
  if (std::optional<std::string> ansi = Ansi(wide)) return ansi;
  wchar_t shortened[MAX_PATH];
  const DWORD size = ::GetShortPathNameW(wide.c_str(), shortened, MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return std::nullopt;
  return Ansi(shortened);
#else
  return path;
#endif
}

int ErrorNumber(lxw_error error, int system_error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return ENOMEM;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return system_error != 0 ? system_error : EIO;
    default:
      return kWorkbookIncomplete;
  }
}

}  // namespace

struct Workbook::Book {
  explicit Book(FileSystem& file_system) : directory(file_system) {}

  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    std::vector<double> widths;  // by column, in characters
    std::uint32_t last_row = 0;
    bool frozen = false;
    bool filtered = false;
  };

  // A failure in the working directory, named beside the workbook: a
  // full or locked TMPDIR is where the fault lies.
  Status Failed(int error) const {
    return Status::IoInTemporaryDirectory(shown_path, directory.path(), error);
  }
  void Note(lxw_error error) {
    if (error == LXW_NO_ERROR || first_error != LXW_NO_ERROR) return;
    first_error = error;
    first_system_error = errno;
  }
  // The format of a style, made when first used. Plain text takes the
  // workbook's default: the library finds a format equal to one it has by
  // hashing it again for every cell that uses it.
  lxw_format* Format(CellStyle style, bool bold) {
    if (style == CellStyle::kText && !bold) return nullptr;
    lxw_format*& format = formats[static_cast<int>(style)][bold ? 1 : 0];
    if (format == nullptr && workbook != nullptr) {
      format = workbook_add_format(workbook);
      if (format == nullptr) {
        Note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return nullptr;
      }
      if (const char* number_format = NumberFormat(style)) {
        format_set_num_format(format, number_format);
      }
      if (bold) format_set_bold(format);
    }
    return format;
  }
  // The sheet a cell goes to, widened for it; nothing once a sheet could
  // not be made.
  lxw_worksheet* Cell(std::uint32_t row, std::uint16_t column, double width) {
    if (sheets.empty() || sheets.back().sheet == nullptr) return nullptr;
    Sheet& current = sheets.back();
    if (current.widths.size() <= column) current.widths.resize(column + 1, 0);
    // The header's cells leave room for the filter's button.
    if (row == 0) width += 3;
    current.widths[column] = std::max(current.widths[column], width);
    current.last_row = std::max(current.last_row, row);
    return current.sheet;
  }

  PrivateDirectory directory;
  std::string shown_path;
  std::string library_path;
  std::string library_directory;
  lxw_workbook* workbook = nullptr;
  std::vector<Sheet> sheets;
  lxw_format* formats[kCellStyles][2] = {};
  std::string text;  // a cell's text, ended by NUL for the library
  lxw_error first_error = LXW_NO_ERROR;
  int first_system_error = 0;
};

bool Workbook::BuiltIn() { return true; }

Workbook::Workbook(FileSystem& file_system) : file_system_(file_system) {}

Workbook::~Workbook() {
  // Given up: the library's memory and temporary files go, nothing is
  // written. Freeing a workbook leaves each sheet's temporary file open (a
  // close would have closed it), and Windows removes no open file, nor the
  // directory that holds it: they are closed here first.
  if (!book_ || book_->workbook == nullptr) return;
  const StandardErrorSilenced silenced;
  for (const Book::Sheet& sheet : book_->sheets) {
    if (sheet.sheet != nullptr && sheet.sheet->optimize_tmpfile != nullptr) {
      std::fclose(sheet.sheet->optimize_tmpfile);
      sheet.sheet->optimize_tmpfile = nullptr;
      sheet.sheet->file = nullptr;
    }
  }
  lxw_workbook_free(book_->workbook);
}

Status Workbook::Create(std::string shown_path) {
  book_ = std::make_unique<Book>(file_system_);
  book_->shown_path = std::move(shown_path);
  // The directory is named beside the workbook: a full or locked TMPDIR is
  // where the fault lies.
  if (const Status made = book_->directory.Create(kFileName); !made.ok()) {
    return Status::IoInTemporaryDirectory(book_->shown_path, made.file(),
                                          made.error());
  }
  const std::optional<std::string> directory =
      LibraryDirectory(book_->directory.path());
  if (!directory) return book_->Failed(ENAMETOOLONG);
  book_->library_directory = *directory;
  book_->library_path =
      *directory + PreferredSeparator() + std::string(kFileName);
  // Constant memory: each row goes to the library's temporary file as soon
  // as the next begins; its strings are written in the cells. The library
  // prints numbers with sprintf: LC_NUMERIC must stay "C", as it does.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = book_->library_directory.data();
  const StandardErrorSilenced silenced;
  errno = 0;
  book_->workbook = workbook_new_opt(book_->library_path.c_str(), &options);
  if (book_->workbook == nullptr) {
    return book_->Failed(errno != 0 ? errno : ENOMEM);
  }
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>("Was die Anrufe gekostet haben");
  properties.comments = const_cast<char*>("Geschrieben von durvo2");
  book_->Note(workbook_set_properties(book_->workbook, &properties));
  return Status::Ok();
}

void Workbook::AddSheet(std::string_view name) {
  if (!book_ || book_->workbook == nullptr) return;
  book_->text.assign(name);
  // Its temporary file is made here.
  const StandardErrorSilenced silenced;
  lxw_worksheet* sheet =
      workbook_add_worksheet(book_->workbook, book_->text.c_str());
  // A sheet not made (its temporary file could not be) fails the workbook.
  if (sheet == nullptr) book_->Note(LXW_ERROR_CREATING_TMPFILE);
  book_->sheets.push_back({sheet, {}, 0, false, false});
}

void Workbook::Text(std::uint32_t row, std::uint16_t column,
                    std::string_view utf8, bool bold) {
  if (!book_) return;
  lxw_worksheet* sheet = book_->Cell(row, column, CodePoints(utf8));
  if (sheet == nullptr || utf8.empty()) return;
  book_->text.assign(utf8);
  book_->Note(worksheet_write_string(sheet, row, column, book_->text.c_str(),
                                     book_->Format(CellStyle::kText, bold)));
}

void Workbook::Number(std::uint32_t row, std::uint16_t column, double value,
                      CellStyle style, bool bold) {
  if (!book_) return;
  lxw_worksheet* sheet = book_->Cell(row, column, WidthOf(value, style));
  if (sheet == nullptr) return;
  book_->Note(worksheet_write_number(sheet, row, column, value,
                                     book_->Format(style, bold)));
}

void Workbook::Date(std::uint32_t row, std::uint16_t column, int year,
                    unsigned month, unsigned day, CellStyle style, bool bold) {
  if (!book_) return;
  lxw_worksheet* sheet = book_->Cell(row, column, WidthOf(0, style));
  if (sheet == nullptr) return;
  lxw_datetime date{year, static_cast<int>(month), static_cast<int>(day),
                    0,    0,                       0};
  book_->Note(worksheet_write_datetime(sheet, row, column, &date,
                                       book_->Format(style, bold)));
}

void Workbook::Formula(std::uint32_t row, std::uint16_t column,
                       std::string_view formula, double value,
                       CellStyle style, bool bold) {
  if (!book_) return;
  lxw_worksheet* sheet = book_->Cell(row, column, WidthOf(value, style));
  if (sheet == nullptr) return;
  book_->text.assign(formula);
  book_->Note(worksheet_write_formula_num(sheet, row, column,
                                          book_->text.c_str(),
                                          book_->Format(style, bold), value));
}

void Workbook::TextFormula(std::uint32_t row, std::uint16_t column,
                           std::string_view formula, std::string_view utf8,
                           CellStyle style) {
  if (!book_) return;
  lxw_worksheet* sheet = book_->Cell(row, column, CodePoints(utf8));
  if (sheet == nullptr) return;
  book_->text.assign(formula);
  const std::string value(utf8);
  book_->Note(
      worksheet_write_formula_str(sheet, row, column, book_->text.c_str(),
                                  book_->Format(style, false), value.c_str()));
}

void Workbook::FreezeHeader(bool filter) {
  if (!book_ || book_->sheets.empty()) return;
  book_->sheets.back().frozen = true;
  book_->sheets.back().filtered = filter;
}

Status Workbook::WriteTo(AtomicFile& file) {
  if (!book_ || book_->workbook == nullptr) {
    return Status::Io(file.shown_path(), kWorkbookIncomplete);
  }
  Book& book = *book_;
  // The library complains on standard error of what its result says, and
  // the run says it in its own words.
  std::optional<StandardErrorSilenced> silenced(std::in_place);
  for (const Book::Sheet& sheet : book.sheets) {
    if (sheet.sheet == nullptr) continue;
    for (std::size_t column = 0; column < sheet.widths.size(); ++column) {
      const auto at = static_cast<lxw_col_t>(column);
      book.Note(worksheet_set_column(
          sheet.sheet, at, at,
          std::min(std::max(sheet.widths[column], 4.0) + 1, kMaxWidth),
          nullptr));
    }
    if (sheet.frozen) worksheet_freeze_panes(sheet.sheet, 1, 0);
    if (sheet.filtered && !sheet.widths.empty()) {
      book.Note(worksheet_autofilter(
          sheet.sheet, 0, 0, sheet.last_row,
          static_cast<lxw_col_t>(sheet.widths.size() - 1)));
    }
  }
  errno = 0;
  const lxw_error closed = workbook_close(book.workbook);
  book.workbook = nullptr;  // freed by the close, whatever it says
  book.Note(closed);  // with the close's errno, before anything else sets it
  silenced.reset();
  if (book.first_error != LXW_NO_ERROR) {
    return book.Failed(ErrorNumber(book.first_error, book.first_system_error));
  }
  // What the library made is read back from the working directory: a
  // failure there is said of it.
  const std::string& made = book.directory.file_path();
  if (const Status checked =
          CheckZipMembers(file_system_, made, file.shown_path());
      !checked.ok()) {
    return book.Failed(checked.error());
  }

  // Copied as it is, but for the end record, which gains the tool's mark
  // as the archive's comment.
  FileHandle source(file_system_);
  if (const Status opened = source.Open(made, FileSystem::Access::kReadRegular);
      !opened.ok()) {
    return book.Failed(opened.error());
  }
  std::int64_t size = 0;
  if (const int error = file_system_.SeekToEnd(source.fd(), size);
      error != 0) {
    return book.Failed(error);
  }
  if (const int error = file_system_.Seek(source.fd(), 0); error != 0) {
    return book.Failed(error);
  }
  std::vector<char> block(kCopyBlock);
  std::string end;
  std::int64_t copied = 0;
  while (copied < size) {
    std::size_t done = 0;
    if (const int error = file_system_.Read(
            source.fd(), block.data(),
            static_cast<std::size_t>(std::min<std::int64_t>(
                size - copied, static_cast<std::int64_t>(block.size()))),
            done);
        error != 0) {
      return book.Failed(error);
    }
    if (done == 0) break;
    const std::int64_t body = size - std::int64_t{kEndRecordSize};
    const std::size_t to_body = static_cast<std::size_t>(
        std::clamp<std::int64_t>(body - copied, 0,
                                 static_cast<std::int64_t>(done)));
    file.Write(std::string_view(block.data(), to_body));
    end.append(block.data() + to_body, done - to_body);
    copied += static_cast<std::int64_t>(done);
  }
  // Checked whole above: the end record is the file's last 22 bytes.
  if (copied != size || end.size() != kEndRecordSize) {
    return book.Failed(kWorkbookIncomplete);
  }
  end[20] = static_cast<char>(kMark.size());
  end[21] = 0;
  file.Write(end);
  file.Write(kMark);
  if (const Status source_closed = source.Close(); !source_closed.ok()) {
    return book.Failed(source_closed.error());
  }
  book.directory.Remove();
  return file.status();
}

#else  // without libxlsxwriter

struct Workbook::Book {};

bool Workbook::BuiltIn() { return false; }
Workbook::Workbook(FileSystem& file_system) : file_system_(file_system) {}
Workbook::~Workbook() = default;
Status Workbook::Create(std::string shown_path) {
  return Status::Io(std::move(shown_path), ENOSYS);
}
void Workbook::AddSheet(std::string_view) {}
void Workbook::Text(std::uint32_t, std::uint16_t, std::string_view, bool) {}
void Workbook::Number(std::uint32_t, std::uint16_t, double, CellStyle, bool) {}
void Workbook::Date(std::uint32_t, std::uint16_t, int, unsigned, unsigned,
                    CellStyle, bool) {}
void Workbook::Formula(std::uint32_t, std::uint16_t, std::string_view, double,
                       CellStyle, bool) {}
void Workbook::TextFormula(std::uint32_t, std::uint16_t, std::string_view,
                           std::string_view, CellStyle) {}
void Workbook::FreezeHeader(bool) {}
Status Workbook::WriteTo(AtomicFile& file) {
  return Status::Io(file.shown_path(), ENOSYS);
}

#endif

}  // namespace durvo
