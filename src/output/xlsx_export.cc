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

// "B2:B11" of column `column` (0 = A) over the rows of `first` to `last`,
// counted from 0 as the workbook counts them.
std::string Range(std::uint16_t column, std::uint32_t first,
                  std::uint32_t last) {
  const std::string letter(1, static_cast<char>('A' + column));
  return letter + std::to_string(first + 1) + ":" + letter +
         std::to_string(last + 1);
}

// What a column of a sheet of totals shows: the row's key, which the
// caller writes, or one of the figures every total has.
enum class Figure { kKey, kCalls, kUnits, kDuration, kDm, kEuro, kEstimated };

double ValueOf(Figure figure, const Tally::Totals& totals,
               std::int64_t estimated) {
  switch (figure) {
    case Figure::kKey: break;
    case Figure::kCalls: return static_cast<double>(totals.calls);
    case Figure::kUnits: return static_cast<double>(totals.units);
    case Figure::kDuration: return totals.seconds / kSecondsPerDay;
    case Figure::kDm: return totals.cost.dm();
    case Figure::kEuro: return ToEuro(totals.cost);
    case Figure::kEstimated: return static_cast<double>(estimated);
  }
  return 0;
}

CellStyle StyleOf(Figure figure) {
  switch (figure) {
    case Figure::kDuration: return CellStyle::kDuration;
    case Figure::kDm: return CellStyle::kDm;
    case Figure::kEuro: return CellStyle::kEuro;
    default: return CellStyle::kCount;
  }
}

// A sheet of totals: a header, a row per key, and a row of sums whose
// cells are formulas over the rows above it.
class TotalsSheet {
 public:
  struct Column {
    std::string_view header;
    Figure figure;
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

  // The next row, whose key the caller writes.
  std::uint32_t NextRow() { return ++row_; }
  // The figures of the current row.
  void Figures(const Tally::Totals& totals, std::int64_t estimated = 0) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Figure figure = columns_[i].figure;
      if (figure == Figure::kKey) continue;
      workbook_.Number(row_, static_cast<std::uint16_t>(i),
                       ValueOf(figure, totals, estimated), StyleOf(figure));
    }
  }

  // The sums of the figures, as formulas, with the totals the run counted
  // as their values.
  void Sums(const Tally::Totals& all, std::int64_t estimated = 0) {
    const std::uint32_t last = row_;
    ++row_;
    workbook_.Text(row_, 0, "Summe", /*bold=*/true);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Figure figure = columns_[i].figure;
      if (figure == Figure::kKey) continue;
      const auto column = static_cast<std::uint16_t>(i);
      const double total = ValueOf(figure, all, estimated);
      if (last == 0) {
        workbook_.Number(row_, column, total, StyleOf(figure), true);
      } else {
        workbook_.Formula(row_, column, "=SUM(" + Range(column, 1, last) + ")",
                          total, StyleOf(figure), true);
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
                    {{"Zone", Figure::kKey},
                     {"Anrufe", Figure::kCalls},
                     {"Einheiten", Figure::kUnits},
                     {"Dauer", Figure::kDuration},
                     {"DM", Figure::kDm},
                     {"EUR", Figure::kEuro}});
  for (const TariffZone& zone : kTariffZones) {
    const Tally::Totals& totals = tally.zone(zone);
    if (totals.calls == 0) continue;
    workbook.Text(sheet.NextRow(), 0, zone.name);
    sheet.Figures(totals);
  }
  sheet.Sums(tally.charged());
}

void MonthSheet(Workbook& workbook, const Tally& tally) {
  TotalsSheet sheet(workbook, "Monate",
                    {{"Monat", Figure::kKey},
                     {"Anrufe", Figure::kCalls},
                     {"Einheiten", Figure::kUnits},
                     {"DM", Figure::kDm},
                     {"EUR", Figure::kEuro}});
  for (const Tally::MonthTotals& month : tally.Months()) {
    const std::uint32_t row = sheet.NextRow();
    if (month.month == 0) {
      workbook.Text(row, 0, "Datum unlesbar");
    } else {
      // Without calendar years every date is one of 1996.
      workbook.Date(row, 0, month.year.value_or(kCalendarYear), month.month, 1,
                    CellStyle::kMonth);
    }
    sheet.Figures(month.totals);
  }
  sheet.Sums(tally.charged());
}

// "D3" of column `column` (0 = A), row `row` counted from 0.
std::string CellName(std::uint16_t column, std::uint32_t row) {
  // Appended piece by piece: GCC 12 at -O3 takes a one-character string
  // before a temporary one for an overlap (-Wrestrict).
  std::string name(1, static_cast<char>('A' + column));
  name += std::to_string(row + 1);
  return name;
}

// Every year of the run's span, with the change against the year before
// as formulas over the DM column, which a spreadsheet computes again when
// a figure is changed.
void YearSheet(Workbook& workbook, const RunFacts& run) {
  const Tally& tally = *run.tally;
  constexpr std::uint16_t kDmColumn = 3;
  constexpr std::uint16_t kChange = 6;
  TotalsSheet sheet(workbook, "Jahre",
                    {{"Jahr", Figure::kKey},
                     {"Anrufe", Figure::kCalls},
                     {"Einheiten", Figure::kUnits},
                     {"DM", Figure::kDm},
                     {"EUR", Figure::kEuro},
                     {"geschätzt", Figure::kEstimated},
                     {"Änderung DM", Figure::kKey},
                     {"Änderung %", Figure::kKey},
                     {"Log", Figure::kKey}});
  for (const Tally::YearTotals& year : tally.Years(run.logs)) {
    const std::uint32_t row = sheet.NextRow();
    if (year.year) {
      workbook.Number(row, 0, *year.year, CellStyle::kWhole);
    } else {
      workbook.Text(row, 0, "weitere Jahre");
    }
    sheet.Figures(year.totals, year.estimated_calls);
    if (year.change) {
      const std::string now = CellName(kDmColumn, row);
      const std::string before = CellName(kDmColumn, row - 1);
      workbook.Formula(row, kChange, "=" + now + "-" + before,
                       year.change->dm(), CellStyle::kDm);
      const std::string percent = "=IF(" + before + "=0,\"\",(" + now + "-" +
                                  before + ")/" + before + ")";
      if (year.change_percent) {
        workbook.Formula(row, kChange + 1, percent, *year.change_percent / 100,
                         CellStyle::kPercent);
      } else {
        workbook.TextFormula(row, kChange + 1, percent, "",
                             CellStyle::kPercent);
      }
    }
    if (!year.covered) workbook.Text(row, kChange + 2, "kein Log");
  }
  sheet.Sums(tally.charged(), tally.estimated_calls());
}

void NumberSheet(Workbook& workbook, const Tally& tally, std::string& utf8) {
  TotalsSheet sheet(workbook, "Teuerste Nummern",
                    {{"Nummer", Figure::kKey},
                     {"Anrufe", Figure::kCalls},
                     {"Einheiten", Figure::kUnits},
                     {"Dauer", Figure::kDuration},
                     {"DM", Figure::kDm},
                     {"EUR", Figure::kEuro}});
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
    sheet.Figures(number.totals);
  }
  sheet.Sums(tally.charged());
}

void TariffSheet(Workbook& workbook, const Tally& tally) {
  TotalsSheet sheet(workbook, "Tarife",
                    {{"Tarif", Figure::kKey},
                     {"ab", Figure::kKey},
                     {"Anrufe", Figure::kCalls},
                     {"Einheiten", Figure::kUnits},
                     {"DM", Figure::kDm},
                     {"EUR", Figure::kEuro},
                     {"geschätzt", Figure::kEstimated}});
  for (const Tally::TariffTotals& tariff : tally.Tariffs()) {
    const std::uint32_t row = sheet.NextRow();
    workbook.Text(row, 0, tariff.tariff->name);
    const CalendarDate& from = tariff.tariff->from;
    workbook.Date(row, 1, static_cast<int>(from.year), from.month, from.day);
    sheet.Figures(tariff.totals, tariff.estimated_calls);
  }
  sheet.Sums(tally.charged(), tally.estimated_calls());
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
  // A time no clock shows (hour 24, a garbled line) stays text.
  if (call.time_of_day) {
    workbook_.Number(row, 1, *call.time_of_day / kSecondsPerDay,
                     CellStyle::kTime);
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
  YearSheet(workbook_, run);
  NumberSheet(workbook_, *run.tally, utf8_);
  TariffSheet(workbook_, *run.tally);
  DURVO_RETURN_IF_ERROR(workbook_.WriteTo(file_));
  return file_.Commit();
}

}  // namespace durvo
