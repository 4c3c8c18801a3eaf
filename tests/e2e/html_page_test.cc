// --html: one page of where the money went. Its figures are read back and
// held against the other outputs of the same run: the report's total, the
// CSV's rows and the summary's Summe row, to the pfennig, and every chart
// and table against the CSV's calls, for the example, parts of it, the
// example cut into two logs and a generated log of a whole year. Then what
// a log or a path puts on the page, a run without charged calls, and the
// page's own file: refused paths, its temporary name, and an earlier page
// that a failed run leaves alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/bundled_example.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
// Written by tests/html/make_year_log.py at build time; empty without a
// Python to write it.
const fs::path kYearLog = DURVO_YEAR_LOG;

const std::string kEarlierReport = "an earlier report\r\n";
// A page of an earlier run: its mark says that the tool wrote it.
const std::string kEarlierPage =
    "<!DOCTYPE html>\n<html><head><meta name=\"generator\" "
    "content=\"durvo2\"><title>earlier</title></head>"
    "<body><p>an earlier page</p></body></html>\n";

// The page shows at most this many numbers.
constexpr std::size_t kDearestNumbers = 20;

// The page's month names, German in UTF-8.
constexpr std::string_view kMonths[] = {"Jan", "Feb", "M\xC3\xA4r", "Apr",
                                        "Mai", "Jun", "Jul",        "Aug",
                                        "Sep", "Okt", "Nov",        "Dez"};

// ---------------------------------------------------------------------------
// Reading the outputs.

std::string Utf8(unsigned code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Page text as a reader sees it: tags dropped, references resolved. An
// unknown reference is kept as written, so that it shows in a comparison.
std::string PlainText(std::string_view html) {
  std::string out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    if (html[i] == '&') {
      const std::size_t end = html.find(';', i);
      if (end != std::string_view::npos && end - i <= 10) {
        const std::string_view name = html.substr(i + 1, end - i - 1);
        static const std::map<std::string_view, std::string_view> kNamed = {
            {"amp", "&"},
            {"lt", "<"},
            {"gt", ">"},
            {"quot", "\""},
            {"apos", "'"}};
        if (const auto named = kNamed.find(name); named != kNamed.end()) {
          out += named->second;
          i = end;
          continue;
        }
        if (name.size() > 1 && name[0] == '#') {
          out += Utf8(
              static_cast<unsigned>(std::stoul(std::string(name.substr(1)))));
          i = end;
          continue;
        }
      }
    }
    out += html[i];
  }
  return out;
}

// The part of the page from the heading <h2>heading</h2> to the end of its
// section; empty when the page has no such heading.
std::string Section(const std::string& page, std::string_view heading) {
  const std::string open = "<h2>" + std::string(heading) + "</h2>";
  const std::size_t begin = page.find(open);
  if (begin == std::string::npos) return "";
  const std::size_t end = page.find("</section>", begin);
  return page.substr(
      begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The header's field `term` (<dt>term</dt><dd>...</dd>) as plain text.
std::optional<std::string> HeaderField(const std::string& page,
                                       std::string_view term) {
  const std::string open = "<dt>" + std::string(term) + "</dt><dd>";
  const std::size_t begin = page.find(open);
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t from = begin + open.size();
  const std::size_t end = page.find("</dd>", from);
  if (end == std::string::npos) return std::nullopt;
  return PlainText(page.substr(from, end - from));
}

// The items of a chart's description: the text after its first ": "
// outside parentheses (the axes' names end there; an item may hold one),
// the final period dropped, split at "; ". Empty when the section has no
// chart.
std::vector<std::string> DescItems(const std::string& section) {
  const std::size_t open = section.find("<desc");
  if (open == std::string::npos) return {};
  const std::size_t from = section.find('>', open) + 1;
  const std::size_t end = section.find("</desc>", from);
  std::string text = PlainText(section.substr(from, end - from));
  int depth = 0;
  std::size_t items_from = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
    if (depth == 0 && text[i] == ':' && text[i + 1] == ' ') {
      items_from = i + 2;
      break;
    }
  }
  text = text.substr(items_from);
  if (text.ends_with(".")) text.pop_back();
  std::vector<std::string> items;
  std::size_t begin = 0;
  for (std::size_t at; (at = text.find("; ", begin)) != std::string::npos;
       begin = at + 2) {
    items.push_back(text.substr(begin, at - begin));
  }
  items.push_back(text.substr(begin));
  return items;
}

// The data rows of a section's table, each cell as plain text; the heading
// row (of <th> cells) is left out.
std::vector<std::vector<std::string>> TableRows(const std::string& section) {
  std::vector<std::vector<std::string>> rows;
  static const std::regex kRow("<tr>(.*?)</tr>");
  static const std::regex kCell("<td[^>]*>(.*?)</td>");
  for (auto row = std::sregex_iterator(section.begin(), section.end(), kRow);
       row != std::sregex_iterator(); ++row) {
    const std::string cells_html = (*row)[1];
    std::vector<std::string> cells;
    for (auto cell =
             std::sregex_iterator(cells_html.begin(), cells_html.end(), kCell);
         cell != std::sregex_iterator(); ++cell) {
      cells.push_back(PlainText((*cell)[1].str()));
    }
    if (!cells.empty()) rows.push_back(std::move(cells));
  }
  return rows;
}

std::int64_t Number(const std::string& text) {
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
  return std::atoll(text.c_str());
}

std::int64_t PageCents(const std::string& text) {
  const auto cents = Cents(text, ',');
  EXPECT_TRUE(cents.has_value()) << "no amount with a decimal comma: " << text;
  return cents.value_or(-1);
}

std::vector<std::string> Lines(const std::string& text, std::string_view end) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t at; (at = text.find(end, begin)) != std::string::npos;
       begin = at + end.size()) {
    lines.push_back(text.substr(begin, at - begin));
  }
  return lines;
}

// The DM of the summary's Summe row: "Summe  27  973  2:43:34  <DM>  <EUR>".
std::optional<std::int64_t> SummaryTotal(const std::string& listing) {
  for (const std::string& line : Lines(listing, "\n")) {
    if (!line.starts_with("Summe ")) continue;
    std::istringstream fields(line);
    std::string name, calls, units, duration, dm;
    fields >> name >> calls >> units >> duration >> dm;
    return Cents(dm, '.');
  }
  return std::nullopt;
}

std::int64_t CsvCents(const CsvRow& row) {
  const auto cents = Cents(row[kKostenDm], '.');
  EXPECT_TRUE(cents.has_value()) << "kosten_dm: " << row[kKostenDm];
  return cents.value_or(0);
}

std::vector<CsvRow> CsvRows(const fs::path& path) {
  const CsvTable table = ParseCsv(ReadFile(path));
  EXPECT_EQ(table.error, "") << path;
  std::vector<CsvRow> rows = table.rows;
  if (!rows.empty()) rows.erase(rows.begin());  // the heading
  for (const CsvRow& row : rows) {
    EXPECT_EQ(row.size(), std::size_t{kColumnCount});
  }
  return rows;
}

// "1996-01-02" -> "02.01.1996"
std::string GermanDate(const std::string& iso) {
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// ---------------------------------------------------------------------------
// The page against the other outputs.

struct Totals {
  std::int64_t calls = 0;
  std::int64_t cents = 0;
  bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Totals& totals) {
  return out << totals.calls << " calls, " << totals.cents << " cents";
}

// Minutes as the page shows them, "31,3", for `seconds`: to the nearest
// tenth, which is 6 s, so at most 3 s off either way.
void ExpectMinutes(const std::string& text, std::int64_t seconds,
                   const std::string& what) {
  static const std::regex kMinutes("([0-9]+),([0-9])");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text, match, kMinutes))
      << what << ": no minutes with one decimal: " << text;
  const std::int64_t tenths = Number(match[1]) * 10 + Number(match[2]);
  EXPECT_LE(std::abs(tenths * 6 - seconds), 3)
      << what << ": " << text << " min for " << seconds << " s";
}

// The page of a run with --csv and --summary, held against that run's
// report, CSV and listing. `calendar_years`: the run had --jahr, so that
// the months carry their years. `dropped`: connected dial-outs the log does
// not show whole, which the CSV cannot hold.
void ExpectPageAgreesWithTheRun(const std::string& page,
                                const std::string& report,
                                const std::vector<CsvRow>& csv,
                                const std::string& listing, bool calendar_years,
                                std::int64_t dropped = 0) {
  // The total, everywhere the same to the pfennig.
  const std::optional<std::int64_t> report_total = ReportTotal(report);
  ASSERT_TRUE(report_total.has_value()) << "no total line in the report";
  std::int64_t csv_total = 0;
  for (const CsvRow& row : csv) csv_total += CsvCents(row);
  static const std::regex kTotal(
      "<dt>Gesamtkosten</dt><dd><span class=\"total\">([0-9]+,[0-9]{2}) "
      "DM</span> \\(([0-9]+,[0-9]{2}) EUR, umgerechnet zum festen Kurs 1 EUR "
      "= 1,95583 DM\\)</dd>");
  std::smatch total;
  ASSERT_TRUE(std::regex_search(page, total, kTotal))
      << "no Gesamtkosten in the page's header";
  const std::int64_t page_total = PageCents(total[1]);
  EXPECT_EQ(page_total, *report_total);
  EXPECT_EQ(csv_total, *report_total);
  EXPECT_EQ(SummaryTotal(listing), report_total);
  EXPECT_EQ(PageCents(total[2]), EuroCents(page_total));

  // What the CSV says of the calls, by what the page shows them by.
  std::int64_t charged = 0;
  std::int64_t not_charged = dropped;
  std::map<std::string, Totals> months, zones, numbers, csv_years;
  std::set<int> month_numbers;  // year * 12 + month - 1
  std::map<std::string, std::int64_t> weekdays, missing_codes;
  std::map<std::string, std::int64_t> zone_seconds, zone_units, number_seconds;
  // By the first day of the tariff that priced the call, as the page's
  // table of tariffs shows it.
  std::map<std::string, Totals> tariffs;
  std::map<std::string, std::int64_t> tariff_units, tariff_estimates;
  std::int64_t estimates = 0;
  std::string first_date = "9999", last_date;
  std::set<std::string> years;
  for (const CsvRow& row : csv) {
    first_date = std::min(first_date, row[kDatum]);
    last_date = std::max(last_date, row[kDatum]);
    years.insert(row[kDatum].substr(0, 4));
    if (row[kStatus] == "vorwahl-fehlt") ++missing_codes[row[kVorwahl]];
    if (row[kStatus] != "berechnet") {
      ++not_charged;
      continue;
    }
    ++charged;
    const std::int64_t cents = CsvCents(row);
    const auto add = [&](Totals& totals) {
      ++totals.calls;
      totals.cents += cents;
    };
    const int month = std::stoi(row[kDatum].substr(5, 2));
    add(months[std::string(kMonths[month - 1]) +
               (calendar_years ? ' ' + row[kDatum].substr(0, 4) : "")]);
    month_numbers.insert(std::stoi(row[kDatum].substr(0, 4)) * 12 + month - 1);
    add(csv_years[row[kDatum].substr(0, 4)]);
    add(zones[row[kZone]]);
    add(numbers[row[kNummer]]);
    zone_seconds[row[kZone]] += Number(row[kSekunden]);
    zone_units[row[kZone]] += Number(row[kEinheiten]);
    number_seconds[row[kNummer]] += Number(row[kSekunden]);
    ++weekdays[row[kWochentag].substr(0, 2)];
    EXPECT_EQ(row[kTarifAb].size(), 10u) << "tarif_ab: " << row[kTarifAb];
    const std::string tariff_from =
        row[kTarifAb].size() == 10 ? GermanDate(row[kTarifAb]) : "";
    add(tariffs[tariff_from]);
    tariff_units[tariff_from] += Number(row[kEinheiten]);
    if (!row[kSchaetzung].empty()) {
      ++tariff_estimates[tariff_from];
      ++estimates;
    }
  }

  // The header.
  EXPECT_EQ(HeaderField(page, "Anrufe"),
            std::to_string(charged) + " berechnet, " +
                std::to_string(not_charged) + " nicht berechnet");
  if (!csv.empty()) {
    const std::string period =
        GermanDate(first_date) + " bis " + GermanDate(last_date);
    EXPECT_EQ(HeaderField(page, "Zeitraum"),
              calendar_years ? period : period + " (Kalender von 1996)");
  }
  if (calendar_years && !years.empty()) {
    const std::string shown = years.size() == 1
                                  ? *years.begin()
                                  : *years.begin() + " bis " + *years.rbegin();
    EXPECT_EQ(HeaderField(page, "Kalenderjahr"), shown);
  } else if (!calendar_years) {
    EXPECT_EQ(HeaderField(page, "Kalenderjahr"), std::nullopt);
  }

  // Cost per month: "Jan 16,08 DM (10)", and between two months with
  // calls the months without one, as a break ("Aug bis Nov: keine
  // Anrufe"). The runs here keep to one year, which a log covers.
  std::map<std::string, Totals> page_months;
  std::vector<std::string> page_gaps;
  static const std::regex kMonthItem(
      "(.+) ([0-9]+,[0-9]{2}) DM \\(([0-9]+)\\)");
  static const std::regex kGapItem("(.+): keine Anrufe");
  for (const std::string& item :
       DescItems(Section(page, "Kosten nach Monat"))) {
    std::smatch match;
    if (std::regex_match(item, match, kGapItem)) {
      page_gaps.push_back(match[1]);
      continue;
    }
    ASSERT_TRUE(std::regex_match(item, match, kMonthItem)) << item;
    page_months[match[1]] = {Number(match[3]), PageCents(match[2])};
  }
  EXPECT_EQ(page_months, months);
  std::vector<std::string> gaps;
  for (auto month = month_numbers.begin();
       month != month_numbers.end() && std::next(month) != month_numbers.end();
       ++month) {
    const int first = *month + 1;
    const int last = *std::next(month) - 1;
    if (first > last) continue;
    ASSERT_EQ(first / 12, last / 12) << "a run of one year";
    std::string gap(kMonths[first % 12]);
    if (last != first) gap += " bis " + std::string(kMonths[last % 12]);
    if (calendar_years) gap += ' ' + std::to_string(first / 12);
    gaps.push_back(gap);
  }
  EXPECT_EQ(page_gaps, gaps);

  // Cost per year, as the CSV's dates count them; with more than one year,
  // the change against the year before, in DM and per cent of its DM.
  std::map<std::string, Totals> page_years;
  std::optional<std::int64_t> cents_before;
  std::int64_t year_estimates = 0;
  for (const auto& row : TableRows(Section(page, "Kosten nach Jahr"))) {
    // year, calls, units, DM, EUR, estimated, and the two changes
    ASSERT_TRUE(row.size() == 6u || row.size() == 8u) << row.size();
    const Totals totals{Number(row[1]), PageCents(row[3])};
    if (totals.calls > 0) page_years[row[0]] = totals;
    EXPECT_EQ(PageCents(row[4]), EuroCents(totals.cents)) << row[0];
    year_estimates += Number(row[5]);
    if (row.size() == 8u && !cents_before) {
      EXPECT_EQ(row[6] + row[7], "") << row[0];
    } else if (row.size() == 8u) {
      const std::int64_t change = totals.cents - *cents_before;
      const std::string sign = change > 0 ? "+" : change < 0 ? "-" : "";
      EXPECT_EQ(row[6], sign + GermanCents(std::abs(change))) << row[0];
      if (*cents_before == 0) {
        EXPECT_EQ(row[7], "") << row[0];
      } else {
        static const std::regex kPercent("([+-]?)([0-9]+),([0-9]) %");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(row[7], match, kPercent)) << row[7];
        // In tenths of a per cent, to the nearest.
        const std::int64_t shown = (match[1] == "-" ? -1 : 1) *
                                   (Number(match[2]) * 10 + Number(match[3]));
        EXPECT_LE(std::abs(shown * *cents_before - change * 1000),
                  std::abs(*cents_before) / 2)
            << row[0] << ": " << row[7];
      }
    }
    cents_before = totals.cents;
  }
  EXPECT_EQ(page_years, csv_years);
  EXPECT_EQ(year_estimates, estimates);

  // Cost per zone, in the chart ("CITY 2,88 DM") and in the table.
  const std::string zone_section = Section(page, "Kosten nach Zone");
  std::map<std::string, std::int64_t> chart_zones, csv_zone_cents;
  static const std::regex kZoneItem("(\\S+) ([0-9]+,[0-9]{2}) DM");
  for (const std::string& item : DescItems(zone_section)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(item, match, kZoneItem)) << item;
    chart_zones[match[1]] = PageCents(match[2]);
  }
  for (const auto& [zone, totals] : zones) csv_zone_cents[zone] = totals.cents;
  EXPECT_EQ(chart_zones, csv_zone_cents);
  std::map<std::string, Totals> table_zones;
  std::int64_t all_seconds = 0, all_units = 0;
  for (const auto& [zone, seconds] : zone_seconds) all_seconds += seconds;
  for (const auto& [zone, units] : zone_units) all_units += units;
  for (const auto& row : TableRows(zone_section)) {
    ASSERT_EQ(row.size(), 6u);  // zone, calls, units, minutes, DM, EUR
    EXPECT_EQ(PageCents(row[5]), EuroCents(PageCents(row[4]))) << row[0];
    if (row[0] == "Summe") {
      EXPECT_EQ(Number(row[1]), charged);
      EXPECT_EQ(Number(row[2]), all_units);
      ExpectMinutes(row[3], all_seconds, "Summe");
      EXPECT_EQ(PageCents(row[4]), *report_total);
    } else {
      table_zones[row[0]] = {Number(row[1]), PageCents(row[4])};
      EXPECT_EQ(Number(row[2]), zone_units[row[0]]) << row[0];
      ExpectMinutes(row[3], zone_seconds[row[0]], row[0]);
    }
  }
  EXPECT_EQ(table_zones, zones);

  // Cost per tariff, each known by its first day; the header names the
  // tariffs and counts the estimates.
  std::map<std::string, Totals> table_tariffs;
  std::vector<std::string> tariff_names;
  for (const auto& row : TableRows(Section(page, "Kosten nach Tarif"))) {
    // tariff, first day, calls, units, DM, EUR, estimated
    ASSERT_EQ(row.size(), 7u);
    table_tariffs[row[1]] = {Number(row[2]), PageCents(row[4])};
    EXPECT_EQ(Number(row[3]), tariff_units[row[1]]) << row[0];
    EXPECT_EQ(PageCents(row[5]), EuroCents(PageCents(row[4]))) << row[0];
    EXPECT_EQ(Number(row[6]), tariff_estimates[row[1]]) << row[0];
    tariff_names.push_back(row[0]);
  }
  EXPECT_EQ(table_tariffs, tariffs);
  std::string used = tariff_names.empty()       ? "Gerechnet ohne Tarif"
                     : tariff_names.size() == 1 ? "Gerechnet mit dem Tarif "
                                                : "Gerechnet mit den Tarifen ";
  for (std::size_t i = 0; i < tariff_names.size(); ++i) {
    if (i > 0) used += i + 1 == tariff_names.size() ? " und " : ", ";
    used += tariff_names[i];
  }
  if (estimates > 0) {
    used += "; " + std::to_string(estimates) +
            (estimates == 1 ? " Anruf" : " Anrufe") + " gesch\xC3\xA4tzt";
  }
  EXPECT_EQ(HeaderField(page, "Tarife"), used);

  // The dearest numbers: the CSV's, added up by number, the dearest first,
  // twenty at most. Numbers of equal cost may come in any order.
  const auto number_rows = TableRows(Section(page, "Die teuersten Nummern"));
  EXPECT_EQ(number_rows.size(), std::min(numbers.size(), kDearestNumbers));
  std::int64_t previous = INT64_MAX;
  std::set<std::string> shown;
  for (const auto& row : number_rows) {
    ASSERT_EQ(row.size(), 5u);  // number, calls, minutes, DM, EUR
    const Totals totals{Number(row[1]), PageCents(row[3])};
    EXPECT_EQ(totals, numbers[row[0]]) << row[0];
    ExpectMinutes(row[2], number_seconds[row[0]], row[0]);
    EXPECT_LE(totals.cents, previous) << row[0] << " after a cheaper one";
    EXPECT_EQ(PageCents(row[4]), EuroCents(totals.cents)) << row[0];
    previous = totals.cents;
    shown.insert(row[0]);
  }
  for (const auto& [number, totals] : numbers) {
    if (!shown.contains(number)) {
      EXPECT_LE(totals.cents, previous) << number << " is missing";
    }
  }

  // Charged calls by weekday ("Mo 9 Uhr 1"), the day being that of the
  // call's tariff, as the CSV's weekday is.
  std::map<std::string, std::int64_t> page_weekdays;
  static const std::regex kCellItem(
      "(Mo|Di|Mi|Do|Fr|Sa|So) ([0-9]{1,2}) Uhr ([0-9]+)");
  for (const std::string& item :
       DescItems(Section(page, "Anrufe nach Wochentag und Stunde"))) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(item, match, kCellItem)) << item;
    EXPECT_LT(std::stoi(match[2]), 24);
    page_weekdays[match[1]] += Number(match[3]);
  }
  EXPECT_EQ(page_weekdays, weekdays);

  // The missing area codes with their calls.
  const std::string missing_section = Section(page, "Fehlende Vorwahlen");
  std::map<std::string, std::int64_t> page_codes;
  for (const auto& row : TableRows(missing_section)) {
    ASSERT_EQ(row.size(), 2u);
    page_codes[row[0]] = Number(row[1]);
  }
  EXPECT_EQ(page_codes, missing_codes);
  if (missing_codes.empty()) {
    EXPECT_NE(missing_section.find("<p>Keine"), std::string::npos);
  }
}

struct RunFiles {
  std::string page;
  std::string report;
  std::vector<CsvRow> csv;
  std::string listing;
};

// Runs durvo2 in the current directory with --csv, --summary and --html
// before `arguments`, expecting success, and collects its outputs.
RunFiles RunWithEveryOutput(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"--csv", "out.csv", "--summary", "--html",
                                  "page.html"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const RunResult run = RunDurvo(fs::current_path(), all);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  RunFiles files;
  if (!fs::exists("page.html") || !fs::exists("out.csv")) {
    ADD_FAILURE() << "the run left no page or no CSV";
    return files;
  }
  files.page = ReadFile("page.html");
  files.report = ReadFile("kosten.txt");
  files.csv = CsvRows("out.csv");
  files.listing = run.out;
  return files;
}

// ---------------------------------------------------------------------------

// The bundled example: 27 calls charged, for the expected report's total;
// not charged the calls to 0441 and 02214711, whose area codes durvo.cfg
// lacks, and the one to 00-49 (no country of a tariff): 3. The first
// Mailing line is of 2 January, the last date the log reaches 31 December.
// The page leaves the report and the listing as they are without it.
TEST(HtmlPageEndToEnd, BundledExample) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const RunResult run =
      RunDurvo(dir.path(), {"--html", "page.html", "mailer.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, ExampleWarnings());
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(run.out, ReadFile(kExamples / "expected" / "console.txt"));
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});

  const std::string page = ReadFile("page.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
  // The log with the first and the last day its calls were counted with.
  EXPECT_EQ(HeaderField(page, "Log"), "mailer.log: 02.01.1996 bis 03.07.1996");
  EXPECT_EQ(HeaderField(page, "Zeitraum"),
            "02.01.1996 bis 31.12.1996 (Kalender von 1996)");
  const std::int64_t total = ExpectedExampleTotal();
  EXPECT_EQ(HeaderField(page, "Gesamtkosten"),
            GermanCents(total) + " DM (" + GermanCents(EuroCents(total)) +
                " EUR, umgerechnet zum festen Kurs 1 EUR = 1,95583 DM)");
  EXPECT_EQ(HeaderField(page, "Anrufe"), "27 berechnet, 3 nicht berechnet");
  EXPECT_EQ(HeaderField(page, "Auswahl"), std::nullopt);
  // Three charts, each with a title, a description and both axes named.
  for (const char* chart : {"monate", "zonen", "woche"}) {
    SCOPED_TRACE(chart);
    const std::string id = chart;
    const std::size_t at =
        page.find("aria-labelledby=\"" + id + "-title " + id + "-desc\"");
    ASSERT_NE(at, std::string::npos);
    const std::string svg = page.substr(at, page.find("</svg>", at) - at);
    EXPECT_NE(svg.find("<title id=\"" + id + "-title\">"), std::string::npos);
    EXPECT_NE(svg.find("<desc id=\"" + id + "-desc\">"), std::string::npos);
    std::size_t axis_titles = 0;
    for (std::size_t p = 0;
         (p = svg.find("class=\"axis-title\"", p)) != std::string::npos; ++p) {
      ++axis_titles;
    }
    EXPECT_EQ(axis_titles, 2u);
  }
  const auto codes = TableRows(Section(page, "Fehlende Vorwahlen"));
  EXPECT_EQ(codes, (std::vector<std::vector<std::string>>{{"02214711", "1"},
                                                          {"0441", "1"}}));
  const auto reasons = TableRows(Section(page, "Nicht berechnete Anrufe"));
  ASSERT_GE(reasons.size(), 2u);
  EXPECT_EQ(reasons[0],
            (std::vector<std::string>{"Vorwahl fehlt in durvo.cfg", "2"}));
  EXPECT_EQ(reasons[1][1], "1");  // the call to 00-49
}

TEST(HtmlPageEndToEnd, FiguresAgreeWithTheOtherOutputsOfTheRun) {
  const auto [first_half, second_half] = CutExample();
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string logs;       // as the header names them
    std::string selection;  // a piece of the header's Auswahl; empty: none
    bool calendar_years = false;
  } cases[] = {
      {"the example", {"mailer.log"}, "mailer.log", ""},
      {"June only",
       {"--month", "Jun", "mailer.log"},
       "mailer.log",
       "Nur die Anrufe aus dem Monat Jun"},
      {"February to June",
       {"--von", "01.02.", "--bis", "30.06.", "mailer.log"},
       "mailer.log",
       "Nur die Anrufe vom 01.02. bis zum 30.06."},
      {"the example in two logs",
       {"first.log", "second.log"},
       "first.log, second.log",
       ""},
      {"the example in the calendar of 1996",
       {"--jahr", "1996", "mailer.log"},
       "mailer.log",
       "",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("first.log", first_half);
    WriteFile("second.log", second_half);
    const RunFiles files = RunWithEveryOutput(c.arguments);
    ExpectPageAgreesWithTheRun(files.page, files.report, files.csv,
                               files.listing, c.calendar_years);
    // The logs, each with its days.
    const std::string logs =
        HeaderField(files.page,
                    c.logs.find(',') == std::string::npos ? "Log" : "Logs")
            .value_or("");
    const std::regex days(
        ": [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} bis "
        "[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}");
    std::string names = std::regex_replace(logs, days, ", ");
    if (names.ends_with(", ")) names.resize(names.size() - 2);
    EXPECT_EQ(names, c.logs) << logs;
    const std::optional<std::string> selection =
        HeaderField(files.page, "Auswahl");
    if (c.selection.empty()) {
      EXPECT_EQ(selection, std::nullopt);
    } else {
      ASSERT_TRUE(selection.has_value());
      EXPECT_NE(selection->find(c.selection), std::string::npos) << *selection;
    }
  }
}

// A year from February to February: thirteen months of calls,
// more numbers than the page lists, three area codes missing, a call over
// midnight into the new year. With --jahr the months carry their years.
TEST(HtmlPageEndToEnd, FiguresOfAYearAgreeWithTheOtherOutputs) {
  if (kYearLog.empty() || !fs::exists(kYearLog)) {
    GTEST_SKIP() << "no year's log (tests/html/make_year_log.py writes it at "
                    "build time when a Python is found)";
  }
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool calendar_years;
  } cases[] = {
      {"in the calendar of 1996", {"year.log"}, false},
      {"in its calendar years", {"--jahr", "1996", "year.log"}, true},
      {"December and January",
       {"--jahr", "1996", "--von", "01.12.1996", "--bis", "31.01.1997",
        "year.log"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kYearLog, "year.log");
    const RunFiles files = RunWithEveryOutput(c.arguments);
    ExpectPageAgreesWithTheRun(files.page, files.report, files.csv,
                               files.listing, c.calendar_years);
  }
}

TEST(HtmlPageEndToEnd, TheYearsPeriodAndCalendarYears) {
  if (kYearLog.empty() || !fs::exists(kYearLog)) {
    GTEST_SKIP() << "no year's log";
  }
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kYearLog, "year.log");
  const RunResult run = RunDurvo(
      dir.path(), {"--jahr", "1996", "--html", "page.html", "year.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string page = ReadFile("page.html");
  EXPECT_EQ(HeaderField(page, "Zeitraum"), "15.02.1996 bis 14.02.1997");
  EXPECT_EQ(HeaderField(page, "Kalenderjahr"), "1996 bis 1997");
  const auto numbers = TableRows(Section(page, "Die teuersten Nummern"));
  EXPECT_EQ(numbers.size(), kDearestNumbers);
  const auto months = DescItems(Section(page, "Kosten nach Monat"));
  ASSERT_EQ(months.size(), 13u);
  EXPECT_TRUE(months.front().starts_with("Feb 1996 ")) << months.front();
  EXPECT_TRUE(months[10].starts_with("Dez 1996 ")) << months[10];
  EXPECT_TRUE(months[11].starts_with("Jan 1997 ")) << months[11];
  EXPECT_TRUE(months.back().starts_with("Feb 1997 ")) << months.back();
}

// A log's bytes are code page 437 and may hold anything; a path is what
// the user typed. Both show as text, and nothing of them becomes markup.
TEST(HtmlPageEndToEnd, LogTextAndPathsShowAsText) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  // 0x84 is the a-umlaut in code page 437; 0xFC in a file name is no UTF-8.
  const std::string log_name =
      "m\xFC"
      "ll&<i>.log";
  WriteFile(log_name,
            CrLf({"+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010",
                  "+ 02 Jan 09:15:01 XEN  Dialling 0221-<script>&\x84 (x)",
                  "+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34",
                  "+ 02 Jan 09:15:59 XEN  Connection closed after 2:15 min",
                  "+ 03 Jan 10:00:00 XEN  Mailing to 2:2426/1020",
                  "+ 03 Jan 10:00:01 XEN  Dialling <b>&\x84-1 (y)",
                  "+ 03 Jan 10:00:31 XEN  Connected at 28800/V.34",
                  "+ 03 Jan 10:00:59 XEN  Connection closed after 1:00 min"}));
  const RunResult run = RunDurvo(dir.path(), {"--csv", "out.csv", "--summary",
                                              "--html", "page.html", log_name});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string page = ReadFile("page.html");
  const std::string a_umlaut = "\xC3\xA4";
  const auto contains = [&](const std::string& text) {
    return page.find(text) != std::string::npos;
  };
  EXPECT_TRUE(contains("<td>0221-&lt;script&gt;&amp;" + a_umlaut + "</td>"))
      << page;
  EXPECT_TRUE(contains("<td>&lt;b&gt;&amp;" + a_umlaut + "</td>")) << page;
  EXPECT_TRUE(
      contains("<dt>Log</dt><dd>m\xEF\xBF\xBDll&amp;&lt;i&gt;.log: "
               "02.01.1996 bis 03.01.1996</dd>"))
      << page;
  for (const char* markup : {"<script", "<SCRIPT", "<b>", "<i>"}) {
    EXPECT_FALSE(contains(markup)) << markup;
  }
  // Nothing but UTF-8 on the page: the log's byte became its character.
  EXPECT_FALSE(contains("\x84"));
  EXPECT_FALSE(contains("\xFC"));
  ExpectPageAgreesWithTheRun(page, ReadFile("kosten.txt"), CsvRows("out.csv"),
                             run.out, /*calendar_years=*/false);
}

// Nothing charged: the five sections of charged calls say so and draw no
// axes; what was not charged is still listed, and counted in the header.
TEST(HtmlPageEndToEnd, NothingChargedDrawsNoEmptyCharts) {
  const std::string none = "<p>Keine.</p>";
  const struct {
    const char* name;
    std::string log;
    std::string missing_codes;  // a piece of the missing codes' section
    std::string not_charged;    // a piece of the section of calls not charged
    std::string calls;          // the header's Anrufe
    std::int64_t dropped = 0;
  } cases[] = {
      {"an empty log", "", "<p>Keine", none, "0 berechnet, 0 nicht berechnet"},
      {"a dial-out without connection",
       CrLf({"+ 02 Jan 13:00:00 XEN  Mailing to 2:2426/1030",
             "+ 02 Jan 13:00:01 XEN  Dialling 02203-5555",
             "+ 02 Jan 13:00:45 XEN  No carrier"}),
       "<p>Keine", none, "0 berechnet, 0 nicht berechnet"},
      {"only a call whose area code is missing",
       CrLf({"+ 09 Jan 10:00:00 XEN  Mailing to 2:2426/1050",
             "+ 09 Jan 10:00:01 XEN  Dialling 0441-77777 (Oldenburg)",
             "+ 09 Jan 10:00:31 XEN  Connected at 28800/V.34",
             "+ 09 Jan 10:00:59 XEN  Connection closed after 3:00 min"}),
       "<td>0441</td><td class=\"n\">1</td>",
       "<td>Vorwahl fehlt in durvo.cfg</td><td class=\"n\">1</td>",
       "0 berechnet, 1 nicht berechnet"},
      {"a dial-out the log ends on",
       CrLf({"+ 09 Jan 10:00:00 XEN  Mailing to 2:2426/1050",
             "+ 09 Jan 10:00:01 XEN  Dialling 0221-77777"}),
       "<p>Keine",
       "<td>Anwahl mit Verbindung, im Log unvollst&#228;ndig</td>"
       "<td class=\"n\">1</td>",
       "0 berechnet, 1 nicht berechnet", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    WriteFile("mailer.log", c.log);
    const RunFiles files = RunWithEveryOutput({"mailer.log"});
    const std::string& page = files.page;
    EXPECT_EQ(page.find("<svg"), std::string::npos);
    for (const char* heading :
         {"Kosten nach Monat", "Kosten nach Zone", "Kosten nach Tarif",
          "Die teuersten Nummern", "Anrufe nach Wochentag und Stunde"}) {
      SCOPED_TRACE(heading);
      const std::string section = Section(page, heading);
      ASSERT_FALSE(section.empty());
      EXPECT_NE(section.find("<p>Keine Anrufe berechnet.</p>"),
                std::string::npos)
          << section;
      EXPECT_EQ(section.find("<table"), std::string::npos);
    }
    EXPECT_NE(Section(page, "Fehlende Vorwahlen").find(c.missing_codes),
              std::string::npos);
    const std::string not_charged = Section(page, "Nicht berechnete Anrufe");
    EXPECT_NE(not_charged.find(c.not_charged), std::string::npos)
        << not_charged;
    EXPECT_EQ(HeaderField(page, "Anrufe"), c.calls);
    EXPECT_TRUE(
        HeaderField(page, "Gesamtkosten").value_or("").starts_with("0,00 DM"));
    ExpectPageAgreesWithTheRun(page, files.report, files.csv, files.listing,
                               /*calendar_years=*/false, c.dropped);
  }
}

// A page path that cannot take the page ends the run at start-up, before
// the report or the CSV is touched, and leaves nothing under either name
// of the page.
TEST(HtmlPageEndToEnd, PagePathThatCannotBeCreatedEndsTheRunAtStartUp) {
  const struct {
    const char* name;
    std::string page;
    void (*prepare)();
  } cases[] = {
      {"a directory that does not exist", "nowhere/page.html", [] {}},
      {"a link into a directory that does not exist", "page.html",
       [] { fs::create_symlink("nowhere/page.html", "page.html"); }},
  };
  const std::string earlier_csv =
      "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
      "kosten_dm,status,kosten_eur\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("kosten.txt", kEarlierReport);
    WriteFile("out.csv", earlier_csv);
    c.prepare();
    const RunResult run = RunDurvo(
        dir.path(), {"--csv", "out.csv", "--html", c.page, "mailer.log"});
    EXPECT_EQ(run.exit_status, 216);
    EXPECT_NE(run.err.find(c.page), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("durvo2: Laufzeitfehler 216\n")) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    EXPECT_EQ(ReadFile("out.csv"), earlier_csv);
    EXPECT_FALSE(fs::is_regular_file(c.page));
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().string().find(".durvo2-"), std::string::npos)
          << entry.path();
    }
  }
}

// The page is one of the run's files: no other role may share its file.
TEST(HtmlPageEndToEnd, PageThatIsAnotherFileOfTheRunIsRefused) {
  const std::string tail =
      " sind dieselbe Datei; jede Datei des Laufs muss eine eigene sein.\n";
  const struct {
    const char* name;
    void (*prepare)();
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"the report",
       [] {},
       {"--html", "kosten.txt", "mailer.log"},
       "durvo2: der Bericht kosten.txt und die Seite kosten.txt" + tail},
      {"the log",
       [] {},
       {"--html", "./mailer.log", "mailer.log"},
       "durvo2: das Log mailer.log und die Seite ./mailer.log" + tail},
      {"the table",
       [] {},
       {"--html", "durvo.cfg", "mailer.log"},
       "durvo2: die Vorwahltabelle durvo.cfg und die Seite durvo.cfg" + tail},
      {"the CSV",
       [] {},
       {"--csv", "out.csv", "--html", "out.csv", "mailer.log"},
       "durvo2: die CSV-Datei out.csv und die Seite out.csv" + tail},
      {"a link to the report",
       [] { fs::create_symlink("kosten.txt", "p"); },
       {"--html", "p", "mailer.log"},
       "durvo2: der Bericht kosten.txt und die Seite p" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory("run");
    fs::current_path("run");
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("kosten.txt", kEarlierReport);
    c.prepare();
    std::set<fs::path> before;
    for (const auto& entry : fs::directory_iterator(".")) {
      before.insert(entry.path().filename());
    }
    fs::current_path(dir.path());
    const RunResult run =
        RunDurvo(dir.path() / "run", c.arguments, {.output_dir = dir.path()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.err);
    std::set<fs::path> after;
    for (const auto& entry : fs::directory_iterator(dir.path() / "run")) {
      after.insert(entry.path().filename());
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadFile(dir.path() / "run/kosten.txt"), kEarlierReport);
    EXPECT_EQ(ReadFile(dir.path() / "run/mailer.log"),
              ReadFile(kExamples / "mailer.log"));
  }
}

// A run that fails leaves an earlier page as it was, and no temporary file.
TEST(HtmlPageEndToEnd, FailedRunLeavesTheEarlierPage) {
  const struct {
    const char* name;
    void (*prepare)();
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {"a log that is a directory",
       [] { fs::create_directory("logs"); },
       {"--html", "page.html", "logs"},
       1},
      {"an incomplete table",
       [] {
         WriteFile("durvo.cfg", CrLf({"CITY", "0221", "R50", "ENDE"}));
       },
       {"--html", "page.html", "mailer.log"},
       1},
      {"a log that is missing",
       [] {},
       {"--html", "page.html", "missing.log"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("page.html", kEarlierPage);
    c.prepare();
    const RunResult run = RunDurvo(dir.path(), c.arguments);
    EXPECT_EQ(run.exit_status, c.status) << run.err;
    EXPECT_EQ(ReadFile("page.html"), kEarlierPage);
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  }
}

// The last step of a run, giving the page its name, fails on the real
// system (strace refuses the rename): the run ends with 216 and says so of
// the page, the earlier page stays and the temporary file goes. The report
// is whole by then.
TEST(HtmlPageEndToEnd, RealFailingRenameKeepsTheEarlierPage) {
  if (!FindOnPath("strace")) {
    GTEST_SKIP() << "strace is not installed; the real failing rename is "
                    "not checked";
  }
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  WriteFile("page.html", kEarlierPage);
  // LeakSanitizer cannot work under ptrace; the other checks stay on.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  const std::string asan = std::string("ASAN_OPTIONS=") +
                           (asan_options ? asan_options : "") +
                           ":detect_leaks=0";
  const RunResult run =
      RunDurvo(dir.path(), {"--html", "page.html", "mailer.log"},
               {.prefix = {"strace", "-f", "-qq", "-o", "/dev/null", "-E", asan,
                           "-e", "trace=rename,renameat,renameat2", "-e",
                           "inject=rename,renameat,renameat2:error=EACCES"}});
  EXPECT_EQ(run.exit_status, 216);
  EXPECT_EQ(run.err,
            "durvo2: Ein-/Ausgabefehler bei Datei page.html: Zugriff "
            "verweigert\ndurvo2: Laufzeitfehler 216\n");
  EXPECT_EQ(ReadFile("page.html"), kEarlierPage);
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

}  // namespace
}  // namespace durvo::testing
