#include "output/json_export.h"

#include <cstdio>
#include <limits>
#include <type_traits>
#include <vector>

#include "base/number_text.h"
#include "base/utf8.h"
#include "calendar/calendar_date.h"
#include "console/cp437.h"
#include "output/call_row.h"
#include "output/tally.h"
#include "output/tariff_notes.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

// The document's first key, by which a later run knows it may replace it.
constexpr std::string_view kHead = "{\n  \"programm\": \"durvo2\",\n";

std::string Amount(double dm) { return FormatNumber(dm, 0, 2); }
// Seconds are doubles, counts and years whole numbers.
std::string Whole(double value) { return FormatNumber(value, 0, 0); }
template <typename Integer>
requires std::is_integral_v<Integer> std::string Whole(Integer value) {
  return std::to_string(value);
}

std::string Date(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "\"%04u-%02u-%02u\"", date.year, date.month,
                date.day);
  return text;
}

// Bytes of a log, code page 437, as a JSON string.
std::string LogString(std::string_view bytes) {
  return JsonString(Cp437ToUtf8(bytes));
}

// The figures every total shows, after its own keys.
std::string TotalsFields(const Tally::Totals& totals, bool with_units) {
  std::string text = "\"anrufe\": " + Whole(totals.calls);
  if (with_units) text += ", \"einheiten\": " + Whole(totals.units);
  text += ", \"sekunden\": " + Whole(totals.seconds) +
          ", \"kosten_dm\": " + Amount(totals.cost.dm()) +
          ", \"kosten_eur\": " + Amount(ToEuro(totals.cost.dm()));
  return text;
}

// A JSON array of `items`, one a line, indented under its key.
std::string Array(const std::vector<std::string>& items,
                  std::string_view indent) {
  if (items.empty()) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += std::string(indent) + "  " + items[i] +
            (i + 1 < items.size() ? ",\n" : "\n");
  }
  return text + std::string(indent) + "]";
}

// A count of lines and the first of them: {"anzahl": 2, "zeilen": [12, 40]}.
std::string Lines(const LineList& lines) {
  std::string text = "{\"anzahl\": " + Whole(lines.count) + ", \"zeilen\": [";
  for (std::size_t i = 0; i < lines.first().size(); ++i) {
    text += (i > 0 ? ", " : "") + Whole(lines.first()[i]);
  }
  return text + "]}";
}

std::string OptionalDate(const std::optional<CalendarDate>& date) {
  return date ? Date(*date) : "null";
}

// Why the log's calls were not counted, or null.
std::string Skipped(const RunFacts& run, const LogFacts& log) {
  switch (log.skipped) {
    case LogFacts::Skipped::kSameAsEarlier:
      return "{\"grund\": \"gleicher_inhalt\", \"wie\": " +
             JsonString(run.logs[log.same_as].name) + "}";
    case LogFacts::Skipped::kNo:
      break;
  }
  return "null";
}

std::string Logs(const RunFacts& run) {
  std::vector<std::string> logs;
  for (const LogFacts& log : run.logs) {
    // Members taken together say how many they are.
    logs.push_back(
        "{\"name\": " + JsonString(log.name) +
        (log.members_together > 0
             ? ", \"dateien\": " + Whole(log.members_together)
             : std::string()) +
        ", \"anwahlen\": " + Whole(log.scan.dial_outs) +
        ", \"mit_verbindung\": " + Whole(log.scan.indexed) +
        ", \"ohne_verbindung\": " + Whole(log.scan.not_connected()) +
        ", \"unvollstaendig\": " + Whole(log.scan.dropped) +
        ", \"erster_tag\": " + OptionalDate(log.first_day) +
        ", \"letzter_tag\": " + OptionalDate(log.last_day) +
        ", \"dauer_unlesbar\": " + Lines(log.scan.damaged_durations) +
        ", \"datum_rueckwaerts\": " + Lines(log.scan.backward_dates) +
        ", \"uebersprungen\": " + Skipped(run, log) + "}");
  }
  return Array(logs, "  ");
}

std::string DearestCalls(const Tally& tally) {
  std::vector<std::string> calls;
  for (const Tally::DearCall& call : tally.DearestCalls()) {
    calls.push_back("{\"datum\": " + OptionalDate(call.date) +
                    ", \"uhrzeit\": " + LogString(call.time.view()) +
                    ", \"nummer\": " + LogString(call.number.view()) +
                    ", \"sekunden\": " + Whole(call.seconds) +
                    ", \"kosten_dm\": " + Amount(call.cost.dm()) +
                    ", \"kosten_eur\": " + Amount(ToEuro(call.cost.dm())) + "}");
  }
  return Array(calls, "  ");
}

std::string Totals(const RunFacts& run) {
  const Tally& tally = *run.tally;
  std::vector<std::string> zones;
  for (const TariffZone& zone : kTariffZones) {
    if (tally.zone(zone).calls == 0) continue;
    zones.push_back("{\"zone\": " + JsonString(zone.name) + ", " +
                    TotalsFields(tally.zone(zone), /*with_units=*/true) + "}");
  }
  std::vector<std::string> months;
  for (const Tally::MonthTotals& month : tally.Months()) {
    // Without calendar years every date is one of 1996.
    const std::string year =
        month.month == 0 ? "null" : Whole(month.year.value_or(kCalendarYear));
    const std::string number = month.month == 0 ? "null" : Whole(month.month);
    months.push_back("{\"jahr\": " + year + ", \"monat\": " + number + ", " +
                     TotalsFields(month.totals, /*with_units=*/true) + "}");
  }
  std::vector<std::string> years;
  for (const Tally::YearTotals& year : tally.Years(run.logs)) {
    years.push_back(
        "{\"jahr\": " + (year.year ? Whole(*year.year) : "null") + ", " +
        TotalsFields(year.totals, /*with_units=*/true) + ", \"geschaetzt\": " +
        Whole(year.estimated_calls) + ", \"aenderung_dm\": " +
        (year.change ? Amount(year.change->dm()) : "null") +
        ", \"aenderung_prozent\": " +
        (year.change_percent ? FormatNumber(*year.change_percent, 0, 1)
                             : "null") +
        ", \"von_log_abgedeckt\": " + (year.covered ? "true" : "false") + "}");
  }
  std::string numbers = "null";  // more than the tally could keep
  if (tally.numbers_complete()) {
    std::vector<std::string> items;
    for (const Tally::Keyed& number :
         tally.DearestNumbers(std::numeric_limits<std::size_t>::max())) {
      items.push_back("{\"nummer\": " + LogString(number.key) + ", " +
                      TotalsFields(number.totals, /*with_units=*/true) + "}");
    }
    numbers = Array(items, "    ");
  }
  std::vector<std::string> tariffs;
  for (const Tally::TariffTotals& tariff : tally.Tariffs()) {
    tariffs.push_back("{\"tarif\": " + JsonString(tariff.tariff->name) +
                      ", \"ab\": " + JsonString(TariffKey(*tariff.tariff)) +
                      ", " + TotalsFields(tariff.totals, /*with_units=*/true) +
                      ", \"geschaetzt\": " + Whole(tariff.estimated_calls) +
                      "}");
  }
  return "  \"summen\": {\n    \"berechnet\": {" +
         TotalsFields(tally.charged(), /*with_units=*/true) +
         "},\n    \"nach_zone\": " + Array(zones, "    ") +
         ",\n    \"nach_tarif\": " + Array(tariffs, "    ") +
         ",\n    \"nach_monat\": " + Array(months, "    ") +
         ",\n    \"nach_jahr\": " + Array(years, "    ") +
         ",\n    \"nach_nummer\": " + numbers + "\n  },\n";
}

std::string NotCharged(const RunFacts& run) {
  const Tally& tally = *run.tally;
  std::vector<std::string> codes;
  for (const Tally::Keyed& code : tally.MissingCodes()) {
    codes.push_back("{\"vorwahl\": " + LogString(code.key) +
                    ", \"anrufe\": " + Whole(code.totals.calls) + "}");
  }
  return "  \"nicht_berechnet\": {\"vorwahl_fehlt\": " +
         Whole(tally.missing_area_code_calls()) +
         ", \"laendervorwahl_unbekannt\": " +
         Whole(tally.unknown_country_code_calls()) +
         ", \"anderer_grund\": " + Whole(tally.passed_over_otherwise()) +
         ", \"unvollstaendig\": " + Whole(run.scan.dropped) + "},\n" +
         "  \"fehlende_vorwahlen\": " + Array(codes, "  ") +
         ",\n  \"fehlende_vorwahlen_vollstaendig\": " +
         (tally.missing_codes_complete() ? "true" : "false") + ",\n";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    std::uint32_t code = 0;
    const std::size_t length = Utf8Sequence(text, code);
    if (length == 0) {
      json += "\xEF\xBF\xBD";  // U+FFFD
      text.remove_prefix(1);
      continue;
    }
    if (code == '"' || code == '\\') {
      json += '\\';
      json += static_cast<char>(code);
    } else if (code < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      json += escaped;
    } else {
      json.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return json + "\"";
}

JsonExport::JsonExport(FileSystem& file_system, std::string path)
    : FileOutput(file_system, std::move(path)) {}

bool JsonExport::Recognises(std::string_view head) {
  return head.starts_with(kHead);
}

void JsonExport::WriteHeadOnce() {
  if (head_written_) return;
  file_.Write(kHead);
  file_.Write("  \"version\": \"" DURVO_VERSION "\",\n  \"anrufe\": [");
  head_written_ = true;
}

Status JsonExport::Add(const CallOutcome& outcome) {
  WriteHeadOnce();
  const CallRow row = RowOf(outcome);
  text_.assign(any_call_ ? ",\n    {" : "\n    {");
  any_call_ = true;
  text_ += "\"datum\": ";
  text_ += row.date ? Date(*row.date) : "null";
  text_ += ", \"uhrzeit\": " + LogString(row.time);
  text_ += ", \"wochentag\": " + JsonString(row.weekday);
  text_ += ", \"nummer\": " + LogString(row.number);
  text_ += ", \"vorwahl\": " + LogString(row.code);
  text_ += ", \"zone\": " + JsonString(row.zone);
  text_ += ", \"tarif\": " + JsonString(row.tariff);
  text_ += ", \"sekunden\": " + Whole(row.seconds);
  text_ += ", \"einheiten\": " + Whole(row.units);
  text_ += ", \"kosten_dm\": " + Amount(row.cost_dm);
  text_ += ", \"status\": " + JsonString(row.status);
  text_ += ", \"kosten_eur\": " + Amount(row.cost_eur);
  text_ += ", \"tarif_ab\": ";
  text_ += row.sheet != nullptr ? JsonString(TariffKey(*row.sheet)) : "null";
  text_ += ", \"schaetzung\": ";
  text_ += row.estimate != Estimate::kNone
               ? JsonString(EstimateWords(row.estimate))
               : std::string("null");
  text_ += "}";
  file_.Write(text_);
  return file_.status();
}

Status JsonExport::Finish(const RunFacts& run) {
  WriteHeadOnce();
  const Tally& tally = *run.tally;
  std::string text = any_call_ ? "\n  ],\n" : "],\n";
  text += "  \"logs\": " + Logs(run) + ",\n";
  text += "  \"zeitraum\": ";
  if (tally.first_date() && tally.last_date()) {
    text += "{\"von\": " + Date(*tally.first_date()) +
            ", \"bis\": " + Date(*tally.last_date()) + "}";
  } else {
    text += "null";
  }
  text += ",\n  \"kalenderjahre\": ";
  if (run.first_year) {
    text += "{\"von\": " + Whole(*run.first_year) +
            ", \"bis\": " + Whole(run.last_year.value_or(*run.first_year)) +
            "}";
  } else {
    text += "null";
  }
  text += ",\n  \"auswahl\": " +
          (run.selection.empty() ? std::string("null")
                                 : JsonString(run.selection)) +
          ",\n";
  text += Totals(run);
  text += "  \"teuerste_anrufe\": " + DearestCalls(tally) + ",\n";
  std::vector<std::string> estimates;
  for (const std::string& estimate : EstimateTexts(tally)) {
    estimates.push_back(JsonString(estimate));
  }
  text += "  \"schaetzungen\": " + Array(estimates, "  ") + ",\n";
  text += NotCharged(run);
  text += "  \"gesamtkosten_dm\": " + Amount(tally.charged().cost.dm()) +
          ",\n  \"gesamtkosten_eur\": " + Amount(ToEuro(tally.charged().cost.dm())) +
          "\n}\n";
  file_.Write(text);
  return file_.Commit();
}

}  // namespace durvo
