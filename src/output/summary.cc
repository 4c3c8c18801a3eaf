#include "output/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/month.h"
#include "base/number_text.h"
#include "console/console.h"
#include "log/scan_counts.h"
#include "output/tally.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr std::size_t kDearestNumbers = 10;

std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string Count(std::int64_t value, int width) {
  return std::string(NumberText(static_cast<double>(value), width, 0).view());
}

std::string Money(double value, int width) {
  return std::string(NumberText(value, width, 2).view());
}

// DM and the euro converted from it.
std::string DmAndEuro(double dm) {
  return Money(dm, 12) + Money(ToEuro(dm), 12);
}

// h:mm:ss, right-justified.
std::string Duration(double seconds, int width) {
  const auto whole = static_cast<std::int64_t>(std::llround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld",
                static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60),
                static_cast<long long>(whole % 60));
  std::string padded(text);
  if (padded.size() < static_cast<std::size_t>(width)) {
    padded.insert(0, static_cast<std::size_t>(width) - padded.size(), ' ');
  }
  return padded;
}

class Table {
 public:
  explicit Table(Console& console) : console_(console) {}

  void Heading(const std::string& text) {
    console_.SetColour(kWhite);
    Line(text);
    console_.SetColour(kLightGrey);
  }
  void Line(const std::string& text) {
    console_.Write(text);
    console_.EndLine();
  }
  void Gap() { console_.EndLine(); }

 private:
  Console& console_;
};

void ShowZones(Table& table, const Tally& tally) {
  table.Heading(
      "Zone      Anrufe  Einheiten      Dauer          DM        EUR*");
  const auto row = [&](std::string_view name, const Tally::Totals& totals) {
    table.Line(Padded(name, 8) + Count(totals.calls, 8) +
               Count(totals.units, 11) + Duration(totals.seconds, 11) +
               DmAndEuro(totals.cost));
  };
  for (const TariffZone& zone : kTariffZones) {
    if (tally.zone(zone).calls > 0) row(zone.name, tally.zone(zone));
  }
  row("Summe", tally.charged());
  table.Gap();
}

void ShowMonths(Table& table, const Tally& tally) {
  const std::vector<Tally::MonthTotals> months = tally.Months();
  // With calendar years the months carry theirs ("Jan 1999"), in a wider
  // column.
  const bool years = std::any_of(
      months.begin(), months.end(),
      [](const Tally::MonthTotals& month) { return month.year.has_value(); });
  const std::size_t width = years ? 10 : 8;
  table.Heading(Padded("Monat", width + 2) + "Anrufe          DM        EUR*");
  for (const Tally::MonthTotals& month : months) {
    std::string name = "???";  // a month the log garbled
    if (month.month != 0) {
      name = kMonthAbbreviations[month.month - 1];
      if (month.year) name += " " + std::to_string(*month.year);
    }
    table.Line(Padded(name, width) + Count(month.totals.calls, 8) +
               DmAndEuro(month.totals.cost));
  }
  table.Gap();
}

void ShowDearestNumbers(Table& table, const Tally& tally) {
  table.Heading(Padded("Teuerste Nummern", 30) +
                "  Anrufe   Minuten          DM        EUR*");
  if (!tally.numbers_complete()) {
    table.Line("(mehr als " + std::to_string(Tally::kMaxNumbers) +
               " verschiedene Nummern: keine Liste)");
  }
  for (const Tally::Keyed& number : tally.DearestNumbers(kDearestNumbers)) {
    table.Line(
        Padded(number.key, 30) + Count(number.totals.calls, 8) +
        std::string(NumberText(number.totals.seconds / 60, 10, 1).view()) +
        DmAndEuro(number.totals.cost));
  }
  table.Gap();
}

void ShowMissingCodes(Table& table, const Tally& tally) {
  if (tally.missing_area_code_calls() == 0) return;
  table.Heading("Vorwahl fehlt in durvo.cfg      Anrufe");
  for (const Tally::Keyed& code : tally.MissingCodes()) {
    table.Line(Padded(code.key, 30) + Count(code.totals.calls, 8));
  }
  if (!tally.missing_codes_complete()) {
    table.Line("(und weitere: mehr als " +
               std::to_string(Tally::kMaxMissingCodes) +
               " verschiedene Vorwahlen)");
  }
  table.Gap();
}

void ShowNotCharged(Table& table, const Tally& tally) {
  table.Heading("Nicht berechnet                  Anrufe");
  table.Line("Vorwahl fehlt in durvo.cfg    " +
             Count(tally.missing_area_code_calls(), 10));
  table.Line("Laendervorwahl unbekannt      " +
             Count(tally.unknown_country_code_calls(), 10));
  if (tally.passed_over_otherwise() > 0) {
    table.Line("anderer Grund                 " +
               Count(tally.passed_over_otherwise(), 10));
  }
  table.Gap();
}

void ShowDialOuts(Table& table, const ScanCounts& scan) {
  table.Heading("Anwahlen im Log                  Anzahl");
  table.Line("Anwahlen                      " + Count(scan.dial_outs, 10));
  table.Line("mit Verbindung                " + Count(scan.indexed, 10));
  table.Line("ohne Verbindung               " +
             Count(scan.not_connected(), 10));
  table.Line("unvollstaendig, uebergangen   " + Count(scan.dropped, 10));
  table.Gap();
}

}  // namespace

void ShowSummary(Console& console, const Tally& tally, const ScanCounts& scan) {
  Table table(console);
  console.SetColour(kWhite);
  table.Line("Zusammenfassung");
  ShowZones(table, tally);
  ShowMonths(table, tally);
  ShowDearestNumbers(table, tally);
  ShowMissingCodes(table, tally);
  ShowNotCharged(table, tally);
  ShowDialOuts(table, scan);
  table.Line("* EUR: umgerechnet zum festen Kurs 1 EUR = 1,95583 DM");
  console.EndLine();
}

}  // namespace durvo
