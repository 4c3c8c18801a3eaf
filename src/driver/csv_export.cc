#include "driver/csv_export.h"

#include <cstdio>
#include <string_view>

#include "base/line_columns.h"
#include "console/cp437.h"
#include "base/number_text.h"
#include "driver/call_outcome.h"
#include "log/log_columns.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr std::string_view kColumns[] = {
    "datum",   "uhrzeit",   "wochentag", "nummer",    "vorwahl", "zone",
    "tarif",   "sekunden",  "einheiten", "kosten_dm", "status"};

std::string_view StatusText(CallStatus status) {
  switch (status) {
    case CallStatus::kCharged: return "berechnet";
    case CallStatus::kAreaCodeMissing: return "vorwahl-fehlt";
    case CallStatus::kPassedOver: break;
  }
  return "uebergangen";
}

}  // namespace

void CsvExport::Create(const std::string& path) {
  file_.Bind(path);
  file_.CreateOrReplace();
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    WriteField(kColumns[i], i + 1 == std::size(kColumns));
  }
  file_.Commit();
}

void CsvExport::WriteField(std::string_view text, bool last) {
  // Log bytes are code page 437; the file is UTF-8.
  const std::string utf8 = Cp437ToUtf8(text);
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
    file_.Write(utf8);
  } else {
    file_.Write("\"");
    for (char c : utf8) file_.Write(c == '"' ? "\"\"" : std::string_view(&c, 1));
    file_.Write("\"");
  }
  if (last) {
    file_.EndLine();
  } else {
    file_.Write(",");
  }
}

void CsvExport::Add(const CallOutcome& outcome) {
  char date[16] = "";
  if (const auto day = outcome.day()) {
    std::snprintf(date, sizeof date, "1996-%02u-%02u", *outcome.month(), *day);
  }
  const bool charged = outcome.status == CallStatus::kCharged;
  WriteField(date);
  WriteField(Columns(outcome.mailing_line, log_columns::kHour, 8));
  WriteField(outcome.weekday_name);
  WriteField(outcome.number);
  WriteField(outcome.code);
  const TariffZone* zone = charged ? FindTariffZone(outcome.zone) : nullptr;
  WriteField(zone != nullptr ? zone->name : std::string_view());
  WriteField(outcome.day_type_name);
  WriteField(NumberText(outcome.seconds, 0, 0).view());
  WriteField(NumberText(charged ? static_cast<double>(outcome.units) : 0, 0, 0)
                 .view());
  WriteField(NumberText(outcome.cost, 0, 2).view());
  WriteField(StatusText(outcome.status), /*last=*/true);
  file_.Commit();
}

void CsvExport::Close() { file_.Close(); }

}  // namespace durvo
