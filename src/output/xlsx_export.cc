#include "output/xlsx_export.h"

#include <limits>
#include <string_view>

#include "calendar/calendar_date.h"
#include "console/cp437.h"
#include "output/call_row.h"
#include "output/tally.h"
#include "output/tariff_notes.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

// The CSV's columns, by their names there, so that a reader of one finds
// its way in the other.
constexpr std::string_view kCallColumns[] = {
    "datum",  "uhrzeit",    "wochentag", "nummer",    "vorwahl",
    "zone",   "tarif",      "sekunden",  "einheiten", "kosten_dm",
    "status", "kosten_eur", "tarif_ab",  "schaetzung"};

constexpr double kSecondsPerDay = 86'400;

// "09:15:00" as a time of day; nothing for a time no clock shows (hour 24,
// a garbled line), which stays text.
std::optional<double> TimeOfDay(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return {};
  int parts[3] = {};
  for (std::size_t part = 0; part < 3; ++part) {
    const char tens = text[part * 3];
    const char units = text[part * 3 + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return {};
    parts[part] = (tens - '0') * 10 + (units - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return {};
  return (parts[0] * 3600 + parts[1] * 60 + parts[2]) / kSecondsPerDay;
}

// "B2:B11" of column `column` (0 = A) over the rows of `first` to `last`,
// counted from 0 as the workbook counts them.
std::string Range(std::uint16_t column, std::uint32_t first,
                  std::uint32_t last) {
  const std::string letter(1, static_cast<char>('A' + column));
  return letter + std::to_string(first + 1) + ":" + letter +
         std::to_string(last + 1);
}

// A sheet of totals: a header, a row per key, and a row of sums whose
// cells are formulas over the rows above it.
class TotalsSheet {
 public:
  struct Column {
    std::string_view header;
    CellStyle style;
    bool summed;
  };

  TotalsSheet(Workbook& workbook, std::string_view name,
              std::initializer_list<Column> columns)
      : workbook_(workbook), columns_(columns) {
    workbook_.AddSheet(name);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      workbook_.Text(0, static_cast<std::uint16_t>(i), columns_[i].header,
                     /*bold=*/true);
    }
    workbook_.FreezeHeader(/*filter=*/false);
  }

  // The next row: its key is written by the caller, its figures here in
  // the columns after the key's.
  std::uint32_t NextRow() { return ++row_; }
  void Figure(std::uint16_t column, double value) {
    workbook_.Number(row_, column, value, columns_[column].style);
  }

  // The sums of the summed columns, as formulas, with the totals the run
  // counted as their values.
  void Sums(std::span<const double> totals) {
    const std::uint32_t last = row_;
    ++row_;
    workbook_.Text(row_, 0, "Summe", /*bold=*/true);
    std::size_t next = 0;
    for (std::size_t i = 1; i < columns_.size(); ++i) {
      if (!columns_[i].summed || next == totals.size()) continue;
      const auto column = static_cast<std::uint16_t>(i);
      const double total = totals[next++];
      if (last == 0) {
        workbook_.Number(row_, column, total, columns_[i].style, true);
      } else {
        workbook_.Formula(row_, column, "=SUM(" + Range(column, 1, last) + ")",
                          total, columns_[i].style, true);
      }
    }
  }

 private:
  Workbook& workbook_;
  std::vector<Column> columns_;
  std::uint32_t row_ = 0;
};

void ZoneSheet(Workbook& workbook, const Tally& tally) {
  TotalsSheet sheet(workbook, "Zonen",
                    {{"Zone", CellStyle::kText, false},
                     {"Anrufe", CellStyle::kCount, true},
                     {"Einheiten", CellStyle::kCount, true},
                     {"Dauer", CellStyle::kDuration, true},
                     {"DM", CellStyle::kDm, true},
                     {"EUR", CellStyle::kEuro, true}});
  for (const TariffZone& zone : kTariffZones) {
    const Tally::Totals& totals = tally.zone(zone);
    if (totals.calls == 0) continue;
    workbook.Text(sheet.NextRow(), 0, zone.name);
    sheet.Figure(1, static_cast<double>(totals.calls));
    sheet.Figure(2, static_cast<double>(totals.units));
    sheet.Figure(3, totals.seconds / kSecondsPerDay);
    sheet.Figure(4, totals.cost);
    sheet.Figure(5, ToEuro(totals.cost));
  }
  const Tally::Totals& all = tally.charged();
  const double sums[] = {static_cast<double>(all.calls),
                         static_cast<double>(all.units),
                         all.seconds / kSecondsPerDay, all.cost,
                         ToEuro(all.cost)};
  sheet.Sums(sums);
}

void MonthSheet(Workbook& workbook, const Tally& tally) {
  TotalsSheet sheet(workbook, "Monate",
                    {{"Monat", CellStyle::kMonth, false},
                     {"Anrufe", CellStyle::kCount, true},
                     {"Einheiten", CellStyle::kCount, true},
                     {"DM", CellStyle::kDm, true},
                     {"EUR", CellStyle::kEuro, true}});
  for (const Tally::MonthTotals& month : tally.Months()) {
    const std::uint32_t row = sheet.NextRow();
    if (month.month == 0) {
      workbook.Text(row, 0, "Datum unlesbar");
    } else {
      // Without calendar years every date is one of 1996.
      workbook.Date(row, 0, month.year.value_or(kCalendarYear), month.month, 1,
                    CellStyle::kMonth);
    }
    sheet.Figure(1, static_cast<double>(month.totals.calls));
    sheet.Figure(2, static_cast<double>(month.totals.units));
    sheet.Figure(3, month.totals.cost);
    sheet.Figure(4, ToEuro(month.totals.cost));
  }
  const Tally::Totals& all = tally.charged();
  const double sums[] = {static_cast<double>(all.calls),
                         static_cast<double>(all.units), all.cost,
                         ToEuro(all.cost)};
  sheet.Sums(sums);
}

void NumberSheet(Workbook& workbook, const Tally& tally, std::string& utf8) {
  TotalsSheet sheet(workbook, "Teuerste Nummern",
                    {{"Nummer", CellStyle::kText, false},
                     {"Anrufe", CellStyle::kCount, true},
                     {"Einheiten", CellStyle::kCount, true},
                     {"Dauer", CellStyle::kDuration, true},
                     {"DM", CellStyle::kDm, true},
                     {"EUR", CellStyle::kEuro, true}});
  // A list cut short could leave out a number dearer than those it names.
  if (!tally.numbers_complete()) {
    workbook.Text(sheet.NextRow(), 0,
                  "Mehr als " + std::to_string(Tally::kMaxNumbers) +
                      " Nummern: die Liste wäre unvollständig.");
    return;
  }
  for (const Tally::Keyed& number :
       tally.DearestNumbers(std::numeric_limits<std::size_t>::max())) {
    utf8.clear();
    AppendCp437AsUtf8(number.key, utf8);
    workbook.Text(sheet.NextRow(), 0, utf8);
    sheet.Figure(1, static_cast<double>(number.totals.calls));
    sheet.Figure(2, static_cast<double>(number.totals.units));
    sheet.Figure(3, number.totals.seconds / kSecondsPerDay);
    sheet.Figure(4, number.totals.cost);
    sheet.Figure(5, ToEuro(number.totals.cost));
  }
  const Tally::Totals& all = tally.charged();
  const double sums[] = {static_cast<double>(all.calls),
                         static_cast<double>(all.units),
                         all.seconds / kSecondsPerDay, all.cost,
                         ToEuro(all.cost)};
  sheet.Sums(sums);
}

void TariffSheet(Workbook& workbook, const Tally& tally) {
  TotalsSheet sheet(workbook, "Tarife",
                    {{"Tarif", CellStyle::kText, false},
                     {"ab", CellStyle::kDate, false},
                     {"Anrufe", CellStyle::kCount, true},
                     {"Einheiten", CellStyle::kCount, true},
                     {"DM", CellStyle::kDm, true},
                     {"EUR", CellStyle::kEuro, true},
                     {"geschätzt", CellStyle::kCount, true}});
  for (const Tally::TariffTotals& tariff : tally.Tariffs()) {
    const std::uint32_t row = sheet.NextRow();
    workbook.Text(row, 0, tariff.tariff->name);
    const CalendarDate& from = tariff.tariff->from;
    workbook.Date(row, 1, static_cast<int>(from.year), from.month, from.day);
    sheet.Figure(2, static_cast<double>(tariff.totals.calls));
    sheet.Figure(3, static_cast<double>(tariff.totals.units));
    sheet.Figure(4, tariff.totals.cost);
    sheet.Figure(5, ToEuro(tariff.totals.cost));
    sheet.Figure(6, static_cast<double>(tariff.estimated_calls));
  }
  const Tally::Totals& all = tally.charged();
  const double sums[] = {
      static_cast<double>(all.calls), static_cast<double>(all.units), all.cost,
      ToEuro(all.cost), static_cast<double>(tally.estimated_calls())};
  sheet.Sums(sums);
}

}  // namespace

XlsxExport::XlsxExport(FileSystem& file_system, std::string path)
    : FileOutput(file_system, std::move(path)), workbook_(file_system) {}

bool XlsxExport::Recognises(const FileEnds& ends) {
  return IsOwnWorkbookTail(ends.tail);
}

Status XlsxExport::Create(const OutputTarget& target) {
  DURVO_RETURN_IF_ERROR(file_.Create(target));
  return workbook_.Create(file_.shown_path());
}

void XlsxExport::StartCallSheet() {
  ++call_sheets_;
  workbook_.AddSheet(call_sheets_ == 1
                         ? std::string("Anrufe")
                         : "Anrufe " + std::to_string(call_sheets_));
  for (std::size_t i = 0; i < std::size(kCallColumns); ++i) {
    workbook_.Text(0, static_cast<std::uint16_t>(i), kCallColumns[i],
                   /*bold=*/true);
  }
  workbook_.FreezeHeader(/*filter=*/true);
  row_ = 0;
}

Status XlsxExport::Add(const CallOutcome& outcome) {
  if (call_sheets_ == 0 || row_ + 1 == Workbook::kMaxRows) StartCallSheet();
  const std::uint32_t row = ++row_;
  const CallRow call = RowOf(outcome);
  // Log bytes are code page 437; the workbook's strings UTF-8.
  const auto text = [&](std::uint16_t column, std::string_view bytes) {
    utf8_.clear();
    AppendCp437AsUtf8(bytes, utf8_);
    workbook_.Text(row, column, utf8_);
  };
  if (call.date) {
    workbook_.Date(row, 0, static_cast<int>(call.date->year),
                   call.date->month, call.date->day);
  }
  if (const std::optional<double> time = TimeOfDay(call.time)) {
    workbook_.Number(row, 1, *time, CellStyle::kTime);
  } else {
    text(1, call.time);
  }
  text(2, call.weekday);
  text(3, call.number);
  text(4, call.code.view());
  text(5, call.zone);
  text(6, call.tariff);
  workbook_.Number(row, 7, call.seconds, CellStyle::kWhole);
  workbook_.Number(row, 8, static_cast<double>(call.units), CellStyle::kWhole);
  workbook_.Number(row, 9, call.cost_dm, CellStyle::kDm);
  text(10, call.status);
  workbook_.Number(row, 11, call.cost_eur, CellStyle::kEuro);
  if (call.sheet != nullptr) {
    const CalendarDate& from = call.sheet->from;
    workbook_.Date(row, 12, static_cast<int>(from.year), from.month, from.day);
  }
  text(13, EstimateWords(call.estimate));
  return Status::Ok();
}

Status XlsxExport::Finish(const RunFacts& run) {
  if (call_sheets_ == 0) StartCallSheet();
  ZoneSheet(workbook_, *run.tally);
  MonthSheet(workbook_, *run.tally);
  NumberSheet(workbook_, *run.tally, utf8_);
  TariffSheet(workbook_, *run.tally);
  DURVO_RETURN_IF_ERROR(workbook_.WriteTo(file_));
  return file_.Commit();
}

}  // namespace durvo
