#include "output/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/month.h"
#include "base/number_text.h"
#include "console/console.h"
#include "log/scan_counts.h"
#include "output/tally.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr std::size_t kDearestNumbers = 10;

std::string Count(std::int64_t value) {
  return FormatNumber(static_cast<double>(value), 0, 0);
}

std::string Money(double value) { return FormatNumber(value, 0, 2); }

// h:mm:ss
std::string Duration(double seconds) {
  const auto whole = static_cast<std::int64_t>(std::llround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld",
                static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60),
                static_cast<long long>(whole % 60));
  return text;
}

// The cells of one line of a table: a name, then its figures.
using Cells = std::vector<std::string>;

// The lines of a table, its heading first: the name left-aligned, the
// figures right-aligned, each column `widths` wide or wider. A run of
// 10,000 hours or millions of units must not run its figures together, so
// a column widens to its longest name, or to one blank more than its
// widest figure.
std::vector<std::string> AlignedLines(const std::vector<std::size_t>& widths,
                                      const std::vector<Cells>& rows) {
  std::vector<std::size_t> columns = widths;
  for (const Cells& cells : rows) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::size_t blank = i == 0 ? 0 : 1;
      columns[i] = std::max(columns[i], cells[i].size() + blank);
    }
  }
  std::vector<std::string> aligned;
  for (const Cells& cells : rows) {
    std::string line = cells[0];
    line.append(columns[0] - cells[0].size(), ' ');
    for (std::size_t i = 1; i < cells.size(); ++i) {
      line.append(columns[i] - cells[i].size(), ' ');
      line += cells[i];
    }
    // A heading set a blank short of its figures ("Anrufe ") ends its line
    // without it.
    line.erase(line.find_last_not_of(' ') + 1);
    aligned.push_back(std::move(line));
  }
  return aligned;
}

class Table {
 public:
  explicit Table(Console& console) : console_(console) {}

  // A heading and its rows, in columns that fit them all.
  void Columns(const std::vector<std::size_t>& widths, const Cells& heading,
               std::vector<Cells> rows) {
    rows.insert(rows.begin(), heading);
    const std::vector<std::string> lines = AlignedLines(widths, rows);
    Heading(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) Line(lines[i]);
  }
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
  std::vector<Cells> rows;
  const auto add = [&](std::string_view name, const Tally::Totals& totals) {
    rows.push_back({std::string(name), Count(totals.calls), Count(totals.units),
                    Duration(totals.seconds), Money(totals.cost),
                    Money(ToEuro(totals.cost))});
  };
  for (const TariffZone& zone : kTariffZones) {
    if (tally.zone(zone).calls > 0) add(zone.name, tally.zone(zone));
  }
  add("Summe", tally.charged());
  table.Columns({8, 8, 11, 11, 12, 12},
                {"Zone", "Anrufe", "Einheiten", "Dauer", "DM", "EUR*"},
                std::move(rows));
  table.Gap();
}

void ShowMonths(Table& table, const Tally& tally) {
  const std::vector<Tally::MonthTotals> months = tally.Months();
  // With calendar years the months carry theirs ("Jan 1999"), in a wider
  // column.
  const bool years = std::any_of(
      months.begin(), months.end(),
      [](const Tally::MonthTotals& month) { return month.year.has_value(); });
  std::vector<Cells> rows;
  for (const Tally::MonthTotals& month : months) {
    std::string name = "???";  // a month the log garbled
    if (month.month != 0) {
      name = kMonthAbbreviations[month.month - 1];
      if (month.year) name += ' ' + std::to_string(*month.year);
    }
    rows.push_back({std::move(name), Count(month.totals.calls),
                    Money(month.totals.cost),
                    Money(ToEuro(month.totals.cost))});
  }
  table.Columns({years ? 10u : 8u, 8, 12, 12},
                {"Monat", "Anrufe", "DM", "EUR*"}, std::move(rows));
  table.Gap();
}

void ShowDearestNumbers(Table& table, const Tally& tally) {
  std::vector<Cells> rows;
  for (const Tally::Keyed& number : tally.DearestNumbers(kDearestNumbers)) {
    rows.push_back({number.key, Count(number.totals.calls),
                    FormatNumber(number.totals.seconds / 60, 0, 1),
                    Money(number.totals.cost),
                    Money(ToEuro(number.totals.cost))});
  }
  table.Columns({30, 8, 10, 12, 12},
                {"Teuerste Nummern", "Anrufe", "Minuten", "DM", "EUR*"},
                std::move(rows));
  // An incomplete tally names no numbers: this line stands for the list.
  if (!tally.numbers_complete()) {
    table.Line("(mehr als " + std::to_string(Tally::kMaxNumbers) +
               " verschiedene Nummern: keine Liste)");
  }
  table.Gap();
}

void ShowMissingCodes(Table& table, const Tally& tally) {
  if (tally.missing_area_code_calls() == 0) return;
  std::vector<Cells> rows;
  for (const Tally::Keyed& code : tally.MissingCodes()) {
    rows.push_back({code.key, Count(code.totals.calls)});
  }
  table.Columns({30, 8}, {"Vorwahl fehlt in durvo.cfg", "Anrufe"},
                std::move(rows));
  if (!tally.missing_codes_complete()) {
    table.Line("(und weitere: mehr als " +
               std::to_string(Tally::kMaxMissingCodes) +
               " verschiedene Vorwahlen)");
  }
  table.Gap();
}

void ShowNotCharged(Table& table, const Tally& tally) {
  std::vector<Cells> rows = {
      {"Vorwahl fehlt in durvo.cfg", Count(tally.missing_area_code_calls())},
      {"Laendervorwahl unbekannt", Count(tally.unknown_country_code_calls())},
  };
  if (tally.passed_over_otherwise() > 0) {
    rows.push_back({"anderer Grund", Count(tally.passed_over_otherwise())});
  }
  // "Anrufe " keeps the title a blank short of the figures, where it has
  // always stood, as "Anzahl " below.
  table.Columns({30, 10}, {"Nicht berechnet", "Anrufe "}, std::move(rows));
  table.Gap();
}

void ShowDialOuts(Table& table, const ScanCounts& scan) {
  table.Columns({30, 10}, {"Anwahlen im Log", "Anzahl "},
                {{"Anwahlen", Count(scan.dial_outs)},
                 {"mit Verbindung", Count(scan.indexed)},
                 {"ohne Verbindung", Count(scan.not_connected())},
                 {"unvollstaendig, uebergangen", Count(scan.dropped)}});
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
