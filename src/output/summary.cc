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
#include "output/tariff_notes.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr std::size_t kDearestNumbers = 10;

std::string Count(std::int64_t value) {
  return FormatNumber(static_cast<double>(value), 0, 0);
}

std::string Amount(double value) { return FormatNumber(value, 0, 2); }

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

// The cells of one line of a table: a name, then its figures. The name is
// the tool's own text, or bytes of the log (a number, an area code), which
// keep their bytes.
struct Cells {
  Cells(std::initializer_list<std::string> cells) : texts(cells) {}
  Cells(std::vector<std::string> cells, bool log_text)
      : texts(std::move(cells)), log_name(log_text) {}

  std::vector<std::string> texts;
  bool log_name = false;
};

// The lines of a table, its heading first: the name left-aligned, the
// figures right-aligned, each column `widths` wide or wider. A run of
// 10,000 hours or millions of units must not run its figures together, so
// a column widens to its longest name, or to one blank more than its
// widest figure. The tool's own texts are put in `form` first, and take as
// many columns as the screen gives their characters.
std::vector<std::string> AlignedLines(const std::vector<std::size_t>& widths,
                                      std::vector<Cells> rows, TextForm form) {
  std::vector<std::vector<std::size_t>> shown(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].texts.size(); ++i) {
      std::string& text = rows[r].texts[i];
      const bool own = i > 0 || !rows[r].log_name;
      if (own) text = InForm(text, form);
      shown[r].push_back(own ? ShownWidth(text, form) : text.size());
    }
  }
  std::vector<std::size_t> columns = widths;
  for (const std::vector<std::size_t>& row : shown) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::size_t blank = i == 0 ? 0 : 1;
      columns[i] = std::max(columns[i], row[i] + blank);
    }
  }
  std::vector<std::string> aligned;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& texts = rows[r].texts;
    std::string line = texts[0];
    line.append(columns[0] - shown[r][0], ' ');
    for (std::size_t i = 1; i < texts.size(); ++i) {
      line.append(columns[i] - shown[r][i], ' ');
      line += texts[i];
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
    const std::vector<std::string> lines =
        AlignedLines(widths, std::move(rows), console_.own_form());
    console_.SetColour(kWhite);
    Put(lines.front());
    console_.SetColour(kLightGrey);
    for (std::size_t i = 1; i < lines.size(); ++i) Put(lines[i]);
  }
  // A line of the tool's own text.
  void Line(const std::string& text) {
    console_.WriteOwn(text);
    console_.EndLine();
  }
  // A line of the tool's own text with a log's name in it, which is shown
  // as a name: it cannot drive a terminal through a file either.
  void Line(std::string_view before, std::string_view name,
            std::string_view after) {
    console_.WriteOwn(before);
    console_.WriteName(InForm(name, console_.own_form()));
    console_.WriteOwn(after);
    console_.EndLine();
  }
  // The same with a second name, after `between`.
  void Line(std::string_view before, std::string_view name,
            std::string_view between, std::string_view other,
            std::string_view after) {
    console_.WriteOwn(before);
    console_.WriteName(InForm(name, console_.own_form()));
    console_.WriteOwn(between);
    console_.WriteName(InForm(other, console_.own_form()));
    console_.WriteOwn(after);
    console_.EndLine();
  }
  void Heading(const std::string& text) {
    console_.SetColour(kWhite);
    Line(text);
    console_.SetColour(kLightGrey);
  }
  void Gap() { console_.EndLine(); }

 private:
  // A line made up in the console's form already.
  void Put(const std::string& line) {
    console_.Write(line);
    console_.EndLine();
  }

  Console& console_;
};

void ShowZones(Table& table, const Tally& tally) {
  std::vector<Cells> rows;
  const auto add = [&](std::string_view name, const Tally::Totals& totals) {
    rows.push_back({std::string(name), Count(totals.calls), Count(totals.units),
                    Duration(totals.seconds), Amount(totals.cost.dm()),
                    Amount(ToEuro(totals.cost))});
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

// Which tariff priced how much, and the estimates among it, said in full.
void ShowTariffs(Table& table, const Tally& tally) {
  std::vector<Cells> rows;
  for (const Tally::TariffTotals& tariff : tally.Tariffs()) {
    rows.push_back({tariff.tariff->name, GermanDate(tariff.tariff->from),
                    Count(tariff.totals.calls), Count(tariff.totals.units),
                    Amount(tariff.totals.cost.dm()),
                    Amount(ToEuro(tariff.totals.cost)),
                    Count(tariff.estimated_calls)});
  }
  table.Columns(
      {8, 11, 8, 11, 12, 12, 12},
      {"Tarif", "ab", "Anrufe", "Einheiten", "DM", "EUR*", "geschätzt"},
      std::move(rows));
  for (const std::string& text : EstimateTexts(tally)) table.Line(text);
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
      name = kGermanMonthAbbreviations[month.month - 1];
      if (month.year) name += ' ' + std::to_string(*month.year);
    }
    rows.push_back({std::move(name), Count(month.totals.calls),
                    Amount(month.totals.cost.dm()),
                    Amount(ToEuro(month.totals.cost))});
  }
  table.Columns({years ? 10u : 8u, 8, 12, 12},
                {"Monat", "Anrufe", "DM", "EUR*"}, std::move(rows));
  table.Gap();
}

// A change with its sign: "+12.30", "-3.05"; one that rounds to nothing
// has none.
std::string Signed(double value, int decimals) {
  const std::string text = FormatNumber(value, 0, decimals);
  if (text.find_first_of("123456789") == std::string::npos) {
    return FormatNumber(0, 0, decimals);
  }
  return value > 0 ? '+' + text : text;
}

// Every year of the run's span, those without a call too, with the change
// against the year before where a run has more than one.
void ShowYears(Table& table, const RunFacts& run) {
  const std::vector<Tally::YearTotals> years = run.tally->Years(run.logs);
  const bool changes = years.size() > 1;
  std::vector<Cells> rows;
  for (const Tally::YearTotals& year : years) {
    std::vector<std::string> cells = {
        year.year ? std::to_string(*year.year) : "weitere Jahre",
        Count(year.totals.calls),
        Count(year.totals.units),
        Amount(year.totals.cost.dm()),
        Amount(ToEuro(year.totals.cost)),
        Count(year.estimated_calls)};
    if (year.change) {
      cells.push_back(Signed(year.change->dm(), 2));
      if (year.change_percent) cells.push_back(Signed(*year.change_percent, 1));
    } else if (!year.covered) {
      cells.push_back("kein Log");  // in place of a change, which it has not
    }
    rows.push_back(Cells(std::move(cells), /*log_text=*/false));
  }
  Cells heading = {"Jahr", "Anrufe", "Einheiten", "DM", "EUR*", "geschätzt"};
  std::vector<std::size_t> widths = {6, 8, 11, 12, 12, 12};
  if (changes) {
    heading.texts.insert(heading.texts.end(), {"+/- DM", "+/- %"});
    widths.insert(widths.end(), {11, 8});
  }
  table.Columns(widths, heading, std::move(rows));
  if (changes) table.Line("+/- = Änderung gegenüber dem Jahr davor");
  if (const std::string uncovered = UncoveredYearsText(years);
      !uncovered.empty()) {
    table.Line(uncovered);
  }
  table.Gap();
}

void ShowDearestNumbers(Table& table, const Tally& tally) {
  std::vector<Cells> rows;
  for (const Tally::Keyed& number : tally.DearestNumbers(kDearestNumbers)) {
    rows.push_back(
        Cells({number.key, Count(number.totals.calls),
               FormatNumber(number.totals.seconds / 60, 0, 1),
               Amount(number.totals.cost.dm()), Amount(ToEuro(number.totals.cost))},
              /*log_name=*/true));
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
    rows.push_back(Cells({code.key, Count(code.totals.calls)},
                         /*log_name=*/true));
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

void ShowDearestCalls(Table& table, const Tally& tally) {
  std::vector<Cells> rows;
  for (const Tally::DearCall& call : tally.DearestCalls()) {
    rows.push_back(Cells({std::string(call.number.view()),
                          call.date ? GermanDate(*call.date) : "??.??.????",
                          std::string(call.time.view()), Duration(call.seconds),
                          Amount(call.cost.dm()), Amount(ToEuro(call.cost))},
                         /*log_name=*/true));
  }
  table.Columns({30, 11, 10, 11, 12, 12},
                {"Teuerste Anrufe", "Datum", "Uhrzeit", "Dauer", "DM", "EUR*"},
                std::move(rows));
  table.Gap();
}

void ShowNotCharged(Table& table, const Tally& tally) {
  std::vector<Cells> rows = {
      {"Vorwahl fehlt in durvo.cfg", Count(tally.missing_area_code_calls())},
      {"Ländervorwahl unbekannt", Count(tally.unknown_country_code_calls())},
  };
  if (tally.passed_over_otherwise() > 0) {
    rows.push_back({"anderer Grund", Count(tally.passed_over_otherwise())});
  }
  // "Anrufe " keeps the title a blank short of the figures, where it has
  // always stood, as "Anzahl " below.
  table.Columns({30, 10}, {"Nicht berechnet", "Anrufe "}, std::move(rows));
  table.Gap();
}

void ShowDialOuts(Table& table, const RunFacts& run) {
  const ScanCounts& scan = run.scan;
  std::vector<Cells> rows = {
      {"Anwahlen", Count(scan.dial_outs)},
      {"mit Verbindung", Count(scan.indexed)},
      {"ohne Verbindung", Count(scan.not_connected())},
      {"unvollständig, übergangen", Count(scan.dropped)}};
  if (scan.damaged_durations.count > 0) {
    rows.push_back(
        {"Dauer unlesbar, mit 0 s", Count(scan.damaged_durations.count)});
  }
  table.Columns({30, 10}, {"Anwahlen im Log", "Anzahl "}, std::move(rows));
  // Where the durations stand that could not be read, so that each can be
  // looked at.
  for (const LogFacts& log : run.logs) {
    const LineList& damaged = log.scan.damaged_durations;
    if (damaged.count == 0 || log.skipped != LogFacts::Skipped::kNo) continue;
    // Lines of logs taken together are no one log's: their count instead.
    table.Line("Dauer unlesbar in ", log.Dative(),
               ": " + (log.members_together > 0
                           ? Count(damaged.count) +
                                 (damaged.count == 1 ? " Anruf" : " Anrufe")
                           : LinesNamed(damaged)));
  }
  table.Gap();
}

// The dates each log's calls were counted with, where they name any, and
// the logs whose calls were not counted.
void ShowLogDates(Table& table, const RunFacts& run) {
  const auto listed = [](const LogFacts& log) {
    return !log.Dates().empty() || log.skipped != LogFacts::Skipped::kNo;
  };
  if (std::none_of(run.logs.begin(), run.logs.end(), listed)) return;
  table.Heading(run.logs.size() == 1 ? "Log" : "Logs");
  for (const LogFacts& log : run.logs) {
    switch (log.skipped) {
      case LogFacts::Skipped::kSameAsEarlier:
        table.Line("", log.name, ": übersprungen, derselbe Inhalt wie ",
                   run.logs[log.same_as].name, "");
        break;
      case LogFacts::Skipped::kNo:
        if (listed(log)) {
          table.Line("", log.name, log.Together() + ": " + log.Dates());
        }
        break;
    }
  }
  table.Gap();
}

}  // namespace

void ShowSummary(Console& console, const RunFacts& run) {
  const Tally& tally = *run.tally;
  Table table(console);
  console.SetColour(kWhite);
  table.Line("Zusammenfassung");
  ShowZones(table, tally);
  ShowTariffs(table, tally);
  ShowMonths(table, tally);
  ShowYears(table, run);
  ShowDearestNumbers(table, tally);
  ShowDearestCalls(table, tally);
  ShowMissingCodes(table, tally);
  ShowNotCharged(table, tally);
  ShowDialOuts(table, run);
  ShowLogDates(table, run);
  table.Line("* EUR: umgerechnet zum festen Kurs 1 EUR = 1,95583 DM");
  console.EndLine();
}

}  // namespace durvo
