#include "output/html_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "base/month.h"
#include "base/number_text.h"
#include "log/scan_counts.h"
#include "output/html_text.h"
#include "output/svg_chart.h"
#include "output/tally.h"
#include "output/tariff_notes.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

constexpr std::size_t kDearestNumbers = 20;

// The page's mark, by which a later run knows it may replace the file.
constexpr std::string_view kGeneratorMark =
    "<meta name=\"generator\" content=\"durvo2\">";
constexpr std::string_view kEarlierTitle =
    "<title>Telefonkosten &#8211; durvo2</title>";

// Readable at 1280 pixels, and on A4 portrait without a chart cut in two.
constexpr std::string_view kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; color: #1f2933;
       margin: 0 auto; max-width: 1100px; padding: 24px 32px; line-height: 1.4; }
h1 { font-size: 1.7em; margin: 0 0 0.3em; }
h2 { font-size: 1.25em; margin: 1.6em 0 0.5em; border-bottom: 1px solid #cbd2d9; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 0.2em 1.2em; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; }
.total { font-size: 1.3em; font-weight: bold; }
.note { color: #52606d; font-size: 0.9em; }
svg.chart { display: block; width: 100%; max-width: 880px; height: auto;
            margin: 0.5em 0; }
svg.chart text { font-size: 12px; fill: #1f2933; }
svg.chart .tick { fill: #52606d; font-size: 11px; }
svg.chart .axis-title { font-size: 12px; font-weight: bold; }
svg.chart .grid line { stroke: #e4e7eb; }
svg.chart .axis line { stroke: #52606d; }
svg.chart .bars rect { fill: #2f6fb0; }
svg.chart .cells .count { font-size: 10px; }
svg.chart .cells .dark { fill: #ffffff; }
svg.chart .windows line { stroke: #c0392b; stroke-width: 2; }
svg.chart .gaps rect { fill: #f0f2f5; }
svg.chart .gaps text { fill: #52606d; font-style: italic; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { padding: 0.2em 0.7em; border-bottom: 1px solid #e4e7eb; text-align: left; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
section { break-inside: avoid; }
@page { size: A4 portrait; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  h2 { break-after: avoid; }
  figure, svg.chart, table { break-inside: avoid; }
}
)";

std::string Count(std::int64_t value) { return std::to_string(value); }

std::string Date(const CalendarDate& date) { return GermanDate(date); }

// h:mm:ss
std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(std::llround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600,
                whole / 60 % 60, whole % 60);
  return text;
}

std::string Euro(Money dm) { return GermanAmount(ToEuro(dm)); }

// Minutes with one decimal, with a decimal comma like the amounts.
std::string Minutes(double seconds) {
  std::string text(NumberText(seconds / 60, 0, 1).view());
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text[point] = ',';
  }
  return text;
}

// The hours at which some domestic zone changes its unit length in one of
// the tariffs that priced the calls: where the tariff windows begin.
std::vector<unsigned> WindowStarts(const Tally& tally, bool working_day) {
  std::set<unsigned> starts;
  for (const Tally::TariffTotals& used : tally.Tariffs()) {
    for (const TariffZone& zone : kTariffZones) {
      const UnitLengths* lengths = used.tariff->LengthsOf(zone);
      if (zone.foreign || lengths == nullptr || !lengths->by_hour) continue;
      const HourTable& table =
          (working_day ? lengths->workday : lengths->weekend).seconds;
      for (unsigned hour = 1; hour < 24; ++hour) {
        if (table[hour] != table[hour - 1]) starts.insert(hour);
      }
    }
  }
  return {starts.begin(), starts.end()};
}

std::string Row(std::initializer_list<std::string> cells,
                std::size_t left_aligned = 1) {
  std::string row = "<tr>";
  std::size_t i = 0;
  for (const std::string& cell : cells) {
    row += i++ < left_aligned ? "<td>" : "<td class=\"n\">";
    row += cell + "</td>";
  }
  return row + "</tr>\n";
}

// Every connected dial-out the page does not charge, for whatever reason:
// the reasons add up to this.
std::int64_t NotCharged(const Tally& tally, const ScanCounts& scan) {
  return tally.missing_area_code_calls() + tally.unknown_country_code_calls() +
         tally.passed_over_otherwise() + scan.dropped;
}

std::string Header(const RunFacts& facts) {
  const Tally& tally = *facts.tally;
  const std::int64_t not_charged = NotCharged(tally, facts.scan);
  std::string html = "<header>\n<h1>Telefonkosten</h1>\n<dl class=\"facts\">\n";
  html += "<dt>" + std::string(facts.logs.size() == 1 ? "Log" : "Logs") +
          "</dt><dd>";
  // Each log with the dates its calls were counted with.
  for (std::size_t i = 0; i < facts.logs.size(); ++i) {
    const LogFacts& log = facts.logs[i];
    html += (i > 0 ? "<br>" : "") + ForeignText(log.name) + log.Together();
    if (log.skipped == LogFacts::Skipped::kSameAsEarlier) {
      html += ": &#252;bersprungen, derselbe Inhalt wie " +
              ForeignText(facts.logs[log.same_as].name);
    } else if (log.first_day && log.last_day) {
      html += ": " + Date(*log.first_day) + " bis " + Date(*log.last_day);
    }
  }
  html += "</dd>\n<dt>Zeitraum</dt><dd>";
  if (tally.first_date() && tally.last_date()) {
    html += Date(*tally.first_date()) + " bis " + Date(*tally.last_date());
    if (!facts.first_year) html += " (Kalender von 1996)";
  } else {
    html += "keine Anrufe mit lesbarem Datum";
  }
  html += "</dd>\n";
  if (facts.first_year) {
    const int last = facts.last_year.value_or(*facts.first_year);
    html += "<dt>Kalenderjahr</dt><dd>" +
            (*facts.first_year == last ? std::to_string(last)
                                       : std::to_string(*facts.first_year) +
                                             " bis " + std::to_string(last)) +
            "</dd>\n";
  }
  html += "<dt>Tarife</dt><dd>Gerechnet " + Escaped(TariffsUsedText(tally)) +
          (tally.estimated_calls() > 0
               ? "; " + Count(tally.estimated_calls()) +
                     (tally.estimated_calls() == 1 ? " Anruf" : " Anrufe") +
                     " gesch&#228;tzt"
               : std::string()) +
          "</dd>\n";
  if (!facts.selection.empty()) {
    html += "<dt>Auswahl</dt><dd>" + Escaped(facts.selection) + "</dd>\n";
  }
  html += "<dt>Gesamtkosten</dt><dd><span class=\"total\">" +
          GermanAmount(facts.tally->charged().cost.dm()) + " DM</span> (" +
          Euro(facts.tally->charged().cost) +
          " EUR, umgerechnet zum festen Kurs 1 EUR = 1,95583 DM)</dd>\n";
  html += "<dt>Anrufe</dt><dd>" + Count(tally.charged().calls) +
          " berechnet, " + Count(not_charged) + " nicht berechnet</dd>\n";
  html += "</dl>\n</header>\n";
  return html;
}

// A month as a count from year 0, so that months of different years follow
// each other.
std::int64_t MonthNumber(std::int64_t year, unsigned month) {
  return year * 12 + month - 1;
}

// "Aug", "Aug 1996", "1996", "1995 und 1996", "Mai 1995 bis Dez 1996": the
// months from `first` to `last`, with their years where the run has them.
std::string MonthsNamed(std::int64_t first, std::int64_t last, bool years) {
  const auto year = [](std::int64_t month) {
    return std::to_string(month / 12);
  };
  const auto name = [](std::int64_t month) {
    return std::string(
        kGermanMonthAbbreviations[static_cast<std::size_t>(month % 12)]);
  };
  if (years && first % 12 == 0 && last % 12 == 11) {
    const std::int64_t from = first / 12;
    const std::int64_t to = last / 12;
    if (from == to) return year(first);
    return year(first) + (to == from + 1 ? " und " : " bis ") + year(last);
  }
  std::string text = name(first);
  if (years && first / 12 != last / 12) text += ' ' + year(first);
  if (last != first) text += " bis " + name(last);
  if (years) text += ' ' + year(last);
  return text;
}

// The months between two months with calls, as breaks of the chart: the
// years no log covers ("1996: kein Log") apart from the months without a
// call in years a log covers. A log's calls never go back a year, so its
// first and last day tell its years; not its months, where its dates
// step back.
void AddGaps(std::vector<Bar>& bars, std::int64_t after, std::int64_t before,
             bool years, const std::set<std::int64_t>& uncovered_years) {
  const auto covered = [&](std::int64_t month) {
    return !uncovered_years.contains(month / 12);
  };
  std::int64_t first = after + 1;
  while (first < before) {
    const bool in_covered = covered(first);
    std::int64_t last = first;
    while (last + 1 < before && covered(last + 1) == in_covered) ++last;
    Bar gap;
    gap.label = Escaped(MonthsNamed(first, last, years) +
                        (in_covered ? ": keine Anrufe" : ": kein Log"));
    gap.gap = true;
    bars.push_back(std::move(gap));
    first = last + 1;
  }
}

std::string MonthSection(const Tally& tally, const RunFacts& facts) {
  std::string html = "<section>\n<h2>Kosten nach Monat</h2>\n";
  const std::vector<Tally::MonthTotals> months = tally.Months();
  if (months.empty())
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  std::set<std::int64_t> uncovered_years;
  for (const Tally::YearTotals& year : tally.Years(facts.logs)) {
    if (!year.covered && year.year) uncovered_years.insert(*year.year);
  }
  std::vector<Bar> bars;
  std::optional<std::int64_t> month_before;
  for (const Tally::MonthTotals& month : months) {
    std::string name = "???";  // a month the log garbled
    if (month.month != 0) {
      name = kGermanMonthAbbreviations[month.month - 1];
      if (month.year) name += ' ' + std::to_string(*month.year);
      // Without calendar years every date is one of 1996.
      const std::int64_t number =
          MonthNumber(month.year.value_or(kCalendarYear), month.month);
      if (month_before) {
        AddGaps(bars, *month_before, number, month.year.has_value(),
                uncovered_years);
      }
      month_before = number;
    }
    bars.push_back({Escaped(name), month.totals.cost.dm(),
                    GermanAmount(month.totals.cost.dm()) + " DM (" +
                        Count(month.totals.calls) + ")"});
  }
  html += HorizontalBars({"monate", "Kosten nach Monat",
                          "Kosten in DM (in Klammern: Anrufe)", "Monat"},
                         bars);
  return html + "</section>\n";
}

// A change with its sign, with a decimal comma: "+12,30", "-3,05"; one
// that rounds to nothing has none.
std::string Signed(double value, int decimals) {
  std::string text(NumberText(value, 0, decimals).view());
  if (text.find_first_of("123456789") == std::string::npos) {
    text = NumberText(0, 0, decimals).view();
  } else if (value > 0) {
    text.insert(text.begin(), '+');
  }
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text[point] = ',';
  }
  return text;
}

// Every year of the run's span, those without a call too; with more than
// one, the change against the year before.
std::string YearSection(const RunFacts& facts) {
  std::string html = "<section>\n<h2>Kosten nach Jahr</h2>\n";
  const std::vector<Tally::YearTotals> years = facts.tally->Years(facts.logs);
  if (years.empty()) {
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  }
  const bool changes = years.size() > 1;
  html +=
      "<table>\n<tr><th>Jahr</th><th class=\"n\">Anrufe</th><th "
      "class=\"n\">Einheiten</th><th class=\"n\">DM</th><th "
      "class=\"n\">EUR</th><th class=\"n\">gesch&#228;tzt</th>";
  if (changes) {
    html +=
        "<th class=\"n\">&#196;nderung DM</th><th "
        "class=\"n\">&#196;nderung %</th>";
  }
  html += "</tr>\n";
  for (const Tally::YearTotals& year : years) {
    std::string row =
        "<tr><td>" +
        (year.year ? std::to_string(*year.year) : "weitere Jahre") +
        "</td><td class=\"n\">" + Count(year.totals.calls) +
        "</td><td class=\"n\">" + Count(year.totals.units) +
        "</td><td class=\"n\">" + GermanAmount(year.totals.cost.dm()) +
        "</td><td class=\"n\">" + Euro(year.totals.cost) +
        "</td><td class=\"n\">" + Count(year.estimated_calls) + "</td>";
    if (changes) {
      if (!year.covered) {
        // In place of a change, which a year without a log has not.
        row += "<td class=\"n\" colspan=\"2\">kein Log</td>";
      } else {
        row += "<td class=\"n\">" +
               (year.change ? Signed(year.change->dm(), 2) : std::string()) +
               "</td><td class=\"n\">" +
               (year.change_percent ? Signed(*year.change_percent, 1) + " %"
                                    : std::string()) +
               "</td>";
      }
    }
    html += row + "</tr>\n";
  }
  html += "</table>\n";
  if (changes) {
    std::string note =
        "&#196;nderung: gegen&#252;ber dem Jahr davor, in Prozent von "
        "dessen DM.";
    if (const std::string uncovered = UncoveredYearsText(years);
        !uncovered.empty()) {
      note = Escaped(uncovered) +
             " Gegen&#252;ber einem Jahr ohne Log ist keine &#196;nderung "
             "angegeben: seine Kosten sind nicht bekannt. " +
             note;
    }
    html += "<p class=\"note\">" + note + "</p>\n";
  }
  return html + "</section>\n";
}

std::string ZoneSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Kosten nach Zone</h2>\n";
  if (tally.charged().calls == 0) {
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  }
  std::vector<Bar> bars;
  std::string table =
      "<table>\n<tr><th>Zone</th><th class=\"n\">Anrufe</th><th "
      "class=\"n\">Einheiten</th><th class=\"n\">Minuten</th><th "
      "class=\"n\">DM</th><th class=\"n\">EUR</th></tr>\n";
  for (const TariffZone& zone : kTariffZones) {
    const Tally::Totals& totals = tally.zone(zone);
    if (totals.calls == 0) continue;
    bars.push_back(
        {Escaped(zone.name), totals.cost.dm(), GermanAmount(totals.cost.dm()) + " DM"});
    table += Row({Escaped(zone.name), Count(totals.calls), Count(totals.units),
                  Minutes(totals.seconds), GermanAmount(totals.cost.dm()),
                  Euro(totals.cost)});
  }
  const Tally::Totals& all = tally.charged();
  table +=
      Row({"<strong>Summe</strong>", Count(all.calls), Count(all.units),
           Minutes(all.seconds),
           "<strong>" + GermanAmount(all.cost.dm()) + "</strong>", Euro(all.cost)});
  html += HorizontalBars({"zonen", "Kosten nach Zone", "Kosten in DM", "Zone"},
                         bars);
  return html + table + "</table>\n</section>\n";
}

// Which tariff priced how much, every estimate said, and where each
// tariff's figures come from.
std::string TariffSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Kosten nach Tarif</h2>\n";
  const std::vector<Tally::TariffTotals> tariffs = tally.Tariffs();
  if (tariffs.empty()) {
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  }
  html +=
      "<table>\n<tr><th>Tarif</th><th>ab</th><th class=\"n\">Anrufe</th><th "
      "class=\"n\">Einheiten</th><th class=\"n\">DM</th><th "
      "class=\"n\">EUR</th><th class=\"n\">gesch&#228;tzt</th></tr>\n";
  for (const Tally::TariffTotals& used : tariffs) {
    html += Row({Escaped(used.tariff->name), Date(used.tariff->from),
                 Count(used.totals.calls), Count(used.totals.units),
                 GermanAmount(used.totals.cost.dm()), Euro(used.totals.cost),
                 Count(used.estimated_calls)},
                /*left_aligned=*/2);
  }
  html += "</table>\n";
  for (const std::string& text : EstimateTexts(tally)) {
    html += "<p class=\"note\">" + Escaped(text) + "</p>\n";
  }
  html += "<dl class=\"sources\">\n";
  for (const Tally::TariffTotals& used : tariffs) {
    html += "<dt>" + Escaped(used.tariff->name) + ": " +
            Escaped(used.tariff->title) + "</dt>\n";
    for (const std::string& source : used.tariff->sources) {
      html += "<dd>Quelle: " + Escaped(source) + "</dd>\n";
    }
  }
  return html + "</dl>\n</section>\n";
}

std::string NumberSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Die teuersten Nummern</h2>\n";
  if (!tally.numbers_complete()) {
    return html + "<p>Mehr als " + Count(Tally::kMaxNumbers) +
           " verschiedene Nummern: keine Liste.</p>\n</section>\n";
  }
  const std::vector<Tally::Keyed> numbers =
      tally.DearestNumbers(kDearestNumbers);
  if (numbers.empty())
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  html +=
      "<table>\n<tr><th>Nummer</th><th class=\"n\">Anrufe</th><th "
      "class=\"n\">Minuten</th><th class=\"n\">DM</th><th "
      "class=\"n\">EUR</th></tr>\n";
  for (const Tally::Keyed& number : numbers) {
    html += Row({LogText(number.key), Count(number.totals.calls),
                 Minutes(number.totals.seconds),
                 GermanAmount(number.totals.cost.dm()), Euro(number.totals.cost)});
  }
  return html + "</table>\n</section>\n";
}

// One call that cost a great deal is worth a look: it may be a garbled
// line as much as a long night.
std::string DearestCallSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Die teuersten Anrufe</h2>\n";
  if (tally.DearestCalls().empty()) {
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  }
  html +=
      "<table>\n<tr><th>Datum</th><th>Uhrzeit</th><th>Nummer</th><th "
      "class=\"n\">Dauer</th><th class=\"n\">DM</th><th "
      "class=\"n\">EUR</th></tr>\n";
  for (const Tally::DearCall& call : tally.DearestCalls()) {
    html += Row({call.date ? Date(*call.date) : "?", LogText(call.time.view()),
                 LogText(call.number.view()), Duration(call.seconds),
                 GermanAmount(call.cost.dm()), Euro(call.cost)},
                /*left_aligned=*/3);
  }
  return html + "</table>\n</section>\n";
}

std::string HeatMapSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Anrufe nach Wochentag und Stunde</h2>\n";
  if (tally.charged().calls == 0) {
    return html + "<p>Keine Anrufe berechnet.</p>\n</section>\n";
  }
  WeekHourMap map;
  map.counts = tally.week_hours();
  map.working_day_starts = WindowStarts(tally, /*working_day=*/true);
  map.weekend_starts = WindowStarts(tally, /*working_day=*/false);
  html += HeatMap({"woche", "Berechnete Anrufe nach Wochentag und Stunde",
                   "Stunde, in der die Verbindung begann", "Wochentag"},
                  map);
  const auto hours = [](const std::vector<unsigned>& starts) {
    std::string text;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      text += (i == 0                   ? ""
               : i + 1 == starts.size() ? " und "
                                        : ", ") +
              std::to_string(starts[i]);
    }
    return text;
  };
  html +=
      "<p class=\"note\">Die roten Striche zeigen, wo im Inland eine "
      "Tarifzeit beginnt: werktags um " +
      hours(map.working_day_starts) +
      " Uhr, am Wochenende und an "
      "Feiertagen um " +
      hours(map.weekend_starts) +
      " Uhr. Ein Anruf wird ganz nach der Stunde berechnet, in der die "
      "Verbindung begann. Er steht beim Wochentag des Datums, unter dem "
      "das Log ihn abschlie&#223;t; ein Feiertag bei seinem "
      "Wochentag.</p>\n";
  return html + "</section>\n";
}

std::string MissingCodeSection(const Tally& tally) {
  std::string html = "<section>\n<h2>Fehlende Vorwahlen</h2>\n";
  const std::vector<Tally::Keyed> codes = tally.MissingCodes();
  if (codes.empty()) {
    return html +
           "<p>Keine: durvo.cfg kennt jede gew&#228;hlte Vorwahl.</p>\n"
           "</section>\n";
  }
  html +=
      "<p>Diese Vorwahlen fehlen in durvo.cfg; ihre Anrufe sind nicht "
      "berechnet. Nachtragen und durvo2 noch einmal laufen lassen.</p>\n"
      "<table>\n<tr><th>Vorwahl</th><th class=\"n\">Anrufe</th></tr>\n";
  for (const Tally::Keyed& code : codes) {
    html += Row({LogText(code.key), Count(code.totals.calls)});
  }
  html += "</table>\n";
  if (!tally.missing_codes_complete()) {
    html += "<p>Und weitere: mehr als " + Count(Tally::kMaxMissingCodes) +
            " verschiedene Vorwahlen.</p>\n";
  }
  return html + "</section>\n";
}

// Durations that could not be read, by log, with the first lines.
std::string DamagedDurations(const RunFacts& facts) {
  std::string html;
  for (const LogFacts& log : facts.logs) {
    const LineList& damaged = log.scan.damaged_durations;
    if (damaged.count == 0 || log.skipped != LogFacts::Skipped::kNo) continue;
    html += "<p class=\"note\">" + ForeignText(log.Dative()) + ": " +
            Count(damaged.count) +
            (damaged.count == 1 ? " Anruf mit unlesbarer Dauer, mit 0 s"
                                : " Anrufe mit unlesbarer Dauer, mit 0 s") +
            " berechnet" +
            (log.members_together > 0
                 ? std::string()
                 : " (" + LinesNamed(damaged, ", &#8230;") + ")") +
            ".</p>\n";
  }
  return html;
}

std::string NotChargedSection(const Tally& tally, const RunFacts& facts) {
  const ScanCounts& scan = facts.scan;
  std::string html = "<section>\n<h2>Nicht berechnete Anrufe</h2>\n";
  const std::string account =
      "<p class=\"note\">Anwahlen im Log: " + Count(scan.dial_outs) +
      ", davon mit Verbindung " + Count(scan.indexed) + ", ohne Verbindung " +
      Count(scan.not_connected()) + ".</p>\n" + DamagedDurations(facts);
  if (NotCharged(tally, scan) == 0) {
    return html + "<p>Keine.</p>\n" + account + "</section>\n";
  }
  html += "<table>\n<tr><th>Grund</th><th class=\"n\">Anrufe</th></tr>\n";
  html += Row(
      {"Vorwahl fehlt in durvo.cfg", Count(tally.missing_area_code_calls())});
  html += Row({"L&#228;ndervorwahl unbekannt (kein Tarif)",
               Count(tally.unknown_country_code_calls())});
  html += Row({"anderer Grund", Count(tally.passed_over_otherwise())});
  html += Row({"Anwahl mit Verbindung, im Log unvollst&#228;ndig",
               Count(scan.dropped)});
  return html + "</table>\n" + account + "</section>\n";
}

}  // namespace

std::string PageText(const RunFacts& facts) {
  const Tally& tally = *facts.tally;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n";
  html += kGeneratorMark;
  html += "\n<title>Telefonkosten &#8211; durvo2</title>\n<style>";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n";
  html += Header(facts);
  html += "<main>\n";
  html += YearSection(facts);
  html += MonthSection(tally, facts);
  html += ZoneSection(tally);
  html += TariffSection(tally);
  html += NumberSection(tally);
  html += DearestCallSection(tally);
  html += HeatMapSection(tally);
  html += MissingCodeSection(tally);
  html += NotChargedSection(tally, facts);
  html +=
      "</main>\n<footer><p class=\"note\">Erstellt mit durvo2. Die "
      "Tarife und ihre Quellen stehen unter &#8222;Kosten nach Tarif&#8220;; "
      "EUR-Betr&#228;ge sind umgerechnet zum festen Kurs 1 EUR = 1,95583 "
      "DM.</p></footer>\n</body>\n</html>\n";
  return html;
}

bool HtmlPage::Recognises(std::string_view head) {
  // Pages written before the mark carry the tool's name in their title.
  return head.find(kGeneratorMark) != std::string_view::npos ||
         head.find(kEarlierTitle) != std::string_view::npos;
}

Status HtmlPage::Finish(const RunFacts& run) {
  file_.Write(PageText(run));
  return file_.Commit();
}

}  // namespace durvo
