#include "output/csv_export.h"

#include <cstdio>
#include <string_view>

#include "base/line_columns.h"
#include "base/number_text.h"
#include "calendar/calendar_date.h"
#include "console/cp437.h"
#include "output/call_outcome.h"
#include "output/tally.h"

namespace durvo {
namespace {

// Every version of the export began its header so; later columns go on the
// end.
constexpr std::string_view kHeaderStart =
    "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
    "kosten_dm,status";

constexpr std::string_view kColumns[] = {
    "datum", "uhrzeit",  "wochentag", "nummer",    "vorwahl", "zone",
    "tarif", "sekunden", "einheiten", "kosten_dm", "status",  "kosten_eur"};

std::string_view StatusText(Destination::Kind kind) {
  switch (kind) {
    case Destination::Kind::kTariffZone:
      return "berechnet";
    case Destination::Kind::kAreaCodeMissing:
      return "vorwahl-fehlt";
    case Destination::Kind::kPassedOver:
      break;
  }
  return "uebergangen";
}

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

bool CsvExport::Recognises(std::string_view head) {
  return head.starts_with(kHeaderStart);
}

void CsvExport::Create(const OutputTarget& target) {
  file_.Create(target);
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    WriteField(kColumns[i], i + 1 == std::size(kColumns));
  }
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

void CsvExport::Add(const CallOutcome& outcome) {
  const CallRecord& record = outcome.record;
  char date[32] = "";
  if (const std::optional<CalendarDate> when =
          ReadDate(record.mailing_date, outcome.year)) {
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", when->year, when->month,
                  when->day);
  }
  // A country code keeps its "00", so that 0033 and a domestic 033 cannot
  // be taken for each other.
  BoundedString<122> code = record.area_code.view();
  if (record.destination_kind != kDomestic) {
    code = "00";
    code.append(record.country_code_text);
  }
  const Charge* charge = outcome.charge ? &*outcome.charge : nullptr;
  const TariffZone* zone = outcome.destination.tariff_zone;
  WriteField(date);
  WriteField(record.mailing_time);
  WriteField(outcome.day ? outcome.day->weekday_name : std::string_view());
  WriteField(record.dialled_number());
  WriteField(code);
  WriteField(zone != nullptr ? zone->name : std::string_view());
  WriteField(charge != nullptr ? charge->tariff_name : std::string_view());
  WriteField(NumberText(record.duration_seconds, 0, 0).view());
  WriteField(
      NumberText(charge != nullptr ? static_cast<double>(charge->units) : 0, 0,
                 0)
          .view());
  WriteField(NumberText(outcome.cost(), 0, 2).view());
  WriteField(StatusText(outcome.destination.kind));
  // Appended last, so that readers that go by the header's names, or by
  // the place of the columns before it, keep working.
  WriteField(NumberText(ToEuro(outcome.cost()), 0, 2).view(), /*last=*/true);
}

void CsvExport::Finish() { file_.Commit(); }

}  // namespace durvo
