#include "output/csv_export.h"

#include <cstdio>
#include <string_view>

#include "base/number_text.h"
#include "console/cp437.h"
#include "output/call_row.h"
#include "output/tariff_notes.h"

namespace durvo {
namespace {

// Every version of the export began its header so; later columns go on the
// end.
constexpr std::string_view kHeaderStart =
    "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
    "kosten_dm,status";

constexpr std::string_view kColumns[] = {
    "datum",  "uhrzeit",    "wochentag", "nummer",    "vorwahl",
    "zone",   "tarif",      "sekunden",  "einheiten", "kosten_dm",
    "status", "kosten_eur", "tarif_ab",  "schaetzung"};

}  // namespace

bool RunsAsFormula(std::string_view field) {
  if (field.empty()) return false;
  switch (field.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    case '+':
    case '-':
      return field.find_first_not_of("0123456789 +-()/.") !=
             std::string_view::npos;
    default:
      return false;
  }
}

CsvExport::CsvExport(FileSystem& file_system, std::string path)
    : FileOutput(file_system, std::move(path)) {}

bool CsvExport::Recognises(std::string_view head) {
  return head.starts_with(kHeaderStart);
}

void CsvExport::WriteField(std::string_view text, bool last) {
  // Log bytes are code page 437; the file is UTF-8.
  utf8_.clear();
  if (RunsAsFormula(text)) utf8_ += '\'';
  AppendCp437AsUtf8(text, utf8_);
  if (utf8_.find_first_of(",\"\r\n") == std::string::npos) {
    file_.Write(utf8_);
  } else {
    file_.Write("\"");
    for (char c : utf8_)
      file_.Write(c == '"' ? "\"\"" : std::string_view(&c, 1));
    file_.Write("\"");
  }
  if (last) {
    file_.EndLine();
  } else {
    file_.Write(",");
  }
}

void CsvExport::WriteHeaderOnce() {
  if (header_written_) return;
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    WriteField(kColumns[i], i + 1 == std::size(kColumns));
  }
  header_written_ = true;
}

Status CsvExport::Add(const CallOutcome& outcome) {
  WriteHeaderOnce();
  const CallRow row = RowOf(outcome);
  char date[32] = "";
  if (row.date) {
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", row.date->year,
                  row.date->month, row.date->day);
  }
  WriteField(date);
  WriteField(row.time);
  WriteField(row.weekday);
  WriteField(row.number);
  WriteField(row.code);
  WriteField(row.zone);
  WriteField(row.tariff);
  WriteField(NumberText(row.seconds, 0, 0).view());
  WriteField(NumberText(static_cast<double>(row.units), 0, 0).view());
  WriteField(NumberText(row.cost_dm, 0, 2).view());
  WriteField(row.status);
  // Appended last, so that readers that go by the header's names, or by
  // the place of the columns before it, keep working.
  WriteField(NumberText(row.cost_eur, 0, 2).view());
  WriteField(row.sheet != nullptr ? TariffKey(*row.sheet) : std::string());
  WriteField(EstimateWords(row.estimate), /*last=*/true);
  return file_.status();
}

Status CsvExport::Finish(const RunFacts&) {
  WriteHeaderOnce();
  return file_.Commit();
}

}  // namespace durvo
