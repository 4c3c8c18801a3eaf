/*
 * Checks that a finished report consists of whole pieces and adds up the costs of its entries. The
 * text is cut at CR LF and the header compared line by line; then four lines at a time are taken
 * as a notice or a call entry until the two-line total ends the report. Each cost is held against
 * the prices and unit lengths of the built-in tariffs, which are read on first use and kept. Fail
 * does not return, so later steps rely on earlier checks. Comparing the sum with the stated total
 * is left to the caller.
 */
#include "report_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "charging/shipped_tariffs.h"
#include "charging/tariff_text.h"
#include "check.h"

namespace durvo::fuzz {
namespace {

constexpr std::size_t kFieldLength = 120;  // of every text taken from a log

constexpr std::array<std::string_view, 5> kHeader = {
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
    " ",
};

constexpr std::array<std::string_view, 7> kWeekdays = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

// The tariffs built in, read once.
const std::vector<durvo::Tariff>& BuiltInTariffs() {
  static const std::vector<durvo::Tariff> tariffs = [] {
    std::vector<durvo::Tariff> read;
    for (const durvo::ShippedTariffFile& file : durvo::ShippedTariffFiles()) {
      auto result = durvo::ReadTariff(file.text);
      auto* tariff = std::get_if<durvo::Tariff>(&result);
      if (tariff == nullptr) Fail("a built-in tariff cannot be read");
      read.push_back(std::move(*tariff));
    }
    return read;
  }();
  return tariffs;
}

// The ends the second entry line may have: a zone with tables names the
// day it charged ("Werktag", "Wochenende", "Feiertag" or a sheet's day
// set), a zone with one rate for every day leaves it empty.
const std::vector<std::string>& TariffEnds() {
  static const std::vector<std::string> ends = [] {
    std::vector<std::string> days = {"", "Werktag", "Wochenende", "Feiertag"};
    for (const durvo::Tariff& tariff : BuiltInTariffs()) {
      for (const durvo::DaySet& set : tariff.day_sets) days.push_back(set.name);
    }
    std::vector<std::string> all;
    for (const durvo::TariffZone& zone : durvo::kTariffZones) {
      for (const std::string& day : days) {
        // An empty day leaves a blank at the end of the text, and the report line must have it as
        // well.
        all.push_back(" Tarif: " + std::string(zone.name) + " " + day);
      }
    }
    return all;
  }();
  return ends;
}

// The unit prices of the tariffs built in, in tenths of a pfennig, each
// with the shortest and the longest unit any tariff gives at that price.
struct UnitPrice {
  std::int64_t tenths = 0;
  double shortest = 0;
  double longest = 0;
};

const std::vector<UnitPrice>& UnitPrices() {
  static const std::vector<UnitPrice> prices = [] {
    std::vector<UnitPrice> found;
    const auto add = [&](durvo::Money price, double seconds) {
      const std::int64_t tenths = price.tenth_pfennigs();
      auto same =
          std::find_if(found.begin(), found.end(),
                       [&](const UnitPrice& p) { return p.tenths == tenths; });
      if (same == found.end()) {
        found.push_back({tenths, seconds, seconds});
      } else {
        // Zones and tariffs with the same price share one entry, whose range grows: 120 tenths at
        // 60 s and then at 12 s gives shortest 12 and longest 60.
        same->shortest = std::min(same->shortest, seconds);
        same->longest = std::max(same->longest, seconds);
      }
    };
    for (const durvo::Tariff& tariff : BuiltInTariffs()) {
      for (const durvo::TariffZone& zone : durvo::kTariffZones) {
        const durvo::UnitLengths* lengths = tariff.LengthsOf(zone);
        if (lengths == nullptr) continue;
        if (!lengths->by_hour) {
          add(lengths->fixed_price, lengths->fixed);
          continue;
        }
        const auto table = [&](const durvo::HourUnits& units) {
          for (std::size_t h = 0; h < units.seconds.size(); ++h) {
            add(units.price[h], units.seconds[h]);
          }
        };
        table(lengths->workday);
        table(lengths->weekend);
        if (lengths->holiday) table(*lengths->holiday);
        for (const auto& set : lengths->day_sets) {
          if (set) table(*set);
        }
      }
    }
    return found;
  }();
  return prices;
}

// 0x84: the a-umlaut of code page 437.
constexpr std::string_view kAreaCodePrefix = "Gew\x84hlte Vorwahl: ";
constexpr std::string_view kCostMark = " sec Kosten --> ";
constexpr std::string_view kNoticePrefix = "!!! Die Vorwahl ";
constexpr std::string_view kNoticeEnd =
    " ist nicht in der Datei DURVO.CFG. Bitte nachtragen.";
constexpr std::string_view kNoticeLast = "Und dann DURVO/2 nochmals starten";
// The blanks behind the arrow belong to the prefix, so what follows starts with the amount and its
// width can be checked.
constexpr std::string_view kTotalPrefix = "Die Gesamtkosten betragen --->  ";

// Cuts at CR LF pairs only; a lone CR or LF stays inside its line. The lines are views into the
// text, which must outlive them. An empty text gives no lines.
std::vector<std::string_view> SplitCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      Fail("the report does not end with CR LF", Visible(text));
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A right-justified number at least `width` characters wide: blanks only
// where the digits leave room.
std::string_view Justified(std::string_view field, std::size_t width,
                           std::string_view line) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) Fail("empty number", Visible(line));
  // With width 5, "  600" gives "600" and "123456" passes as it is, but " 123456" and "600" fail.
  if (first > 0 && field.size() != width) {
    Fail("number padded beyond its width", Visible(line));
  }
  if (field.size() < width) {
    Fail("number narrower than its width", Visible(line));
  }
  return field.substr(first);
}

std::int64_t Whole(std::string_view digits, std::string_view line) {
  // The limit keeps later arithmetic in range: an amount below 10^15 marks is below 10^17 cents,
  // and ten times that still fits 64 bits.
  if (!AllDigits(digits) || digits.size() > 15) {
    Fail("not a whole number of at most 15 digits", Visible(line));
  }
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// "D.DD", at least four characters wide, as cents.
std::int64_t Cents(std::string_view field, std::string_view line) {
  const std::string_view amount = Justified(field, 4, line);
  const std::size_t point = amount.find('.');
  // A distance of 3 means the point and two more characters, which Whole then requires to be
  // digits. "12.34" gives 12 * 100 + 34 = 1234; ".12" fails because Whole refuses an empty text.
  if (point == std::string_view::npos || amount.size() - point != 3) {
    Fail("amount without two decimals", Visible(line));
  }
  return Whole(amount.substr(0, point), line) * 100 +
         Whole(amount.substr(point + 1), line);
}

void CheckEntryHead(std::string_view line) {
  for (std::string_view weekday : kWeekdays) {
    if (line.size() > weekday.size() && line.starts_with(weekday) &&
        line[weekday.size()] == ' ') {
      if (line.size() - weekday.size() - 1 > kFieldLength) {
        Fail("Mailing line longer than 120 characters", Visible(line));
      }
      return;
    }
  }
  Fail("entry without a weekday", Visible(line));
}

void CheckEntryTariff(std::string_view line) {
  if (!line.starts_with(kAreaCodePrefix)) {
    Fail("second entry line without the area code", Visible(line));
  }
  for (std::string_view end : TariffEnds()) {
    // The prefix and the end must fit side by side. In a shorter line they could overlap, and the
    // subtraction below would wrap to a huge length.
    if (line.size() >= kAreaCodePrefix.size() + end.size() &&
        line.ends_with(end)) {
      if (line.size() - kAreaCodePrefix.size() - end.size() > kFieldLength) {
        Fail("area code longer than 120 characters", Visible(line));
      }
      return;
    }
  }
  Fail("unknown zone or day type", Visible(line));
}

// "Dauer" SECONDS " sec Kosten --> " AMOUNT " DM": the cost must be whole
// units, at least the one charged on connecting, and as many as some unit
// length of the tariffs gives for the duration.
std::int64_t CheckEntryCost(std::string_view line) {
  const std::size_t mark = line.find(kCostMark);
  // The mark ends with a blank and " DM" starts with one, so the size test keeps them from sharing
  // it. After "Dauer" the mark cannot begin before index 5, so mark - 5 below does not wrap.
  if (!line.starts_with("Dauer") || mark == std::string_view::npos ||
      !line.ends_with(" DM") || mark + kCostMark.size() + 3 > line.size()) {
    Fail("third entry line out of shape", Visible(line));
  }
  const std::int64_t seconds =
      Whole(Justified(line.substr(5, mark - 5), 5, line), line);
  const std::int64_t cents =
      Cents(line.substr(mark + kCostMark.size(),
                        line.size() - 3 - mark - kCostMark.size()),
            line);
  // Some tariff built in must give the cost: whole units of one of its
  // prices, rounded to the pfennig, as many as one of its unit lengths at
  // that price gives for the duration.
  const auto duration = static_cast<double>(seconds);
  bool priced = false;
  for (const UnitPrice& price : UnitPrices()) {
    // Rounding to the pfennig can shift this quotient, so its neighbours are tried too. At 121
    // tenths, three units make 363 tenths, or 36 cents; 360 / 121 gives 2, and only near + 1
    // reaches the 3. The price divides here, so it must not be zero.
    const std::int64_t near = cents * 10 / price.tenths;
    // At least one unit is tried even for a cost of zero. Once a match is found, the !priced test
    // skips this loop for the remaining prices, so none of them can undo it.
    for (std::int64_t units = std::max<std::int64_t>(1, near - 1);
         units <= near + 1 && !priced; ++units) {
      if (durvo::Money::TenthPfennigs(price.tenths * units).pfennigs() !=
          cents) {
        continue;
      }
      // The last unit must have begun and not yet run out. With units of 12 to 60 s, a call of 600
      // s allows 11 to 51 units; 10 fail, since 10 * 60 is not above 600. The 1e-6 absorbs
      // rounding in products of fractional lengths.
      priced =
          static_cast<double>(units) * price.longest > duration &&
          static_cast<double>(units - 1) * price.shortest <= duration + 1e-6;
    }
  }
  if (!priced) {
    Fail("no tariff gives this cost for the duration", Visible(line));
  }
  return cents;
}

}  // namespace

ReportSummary CheckCompleteReport(std::string_view report) {
  const std::vector<std::string_view> lines = SplitCrLf(report);
  if (lines.size() < kHeader.size()) Fail("report shorter than its header");
  for (std::size_t k = 0; k < kHeader.size(); ++k) {
    if (lines[k] != kHeader[k]) Fail("header line differs", Visible(lines[k]));
  }
  ReportSummary summary;
  std::size_t i = kHeader.size();
  // Reads i by reference, so k counts from the start of the current piece even after i has moved
  // on.
  const auto line = [&](std::size_t k) -> std::string_view {
    if (i + k >= lines.size()) Fail("report ends inside a piece");
    return lines[i + k];
  };
  for (;;) {
    if (i >= lines.size()) Fail("report without its total");
    // A notice starts with the same one-blank line, so the second line has to rule out the total
    // before the notice branch is reached.
    if (line(0) == " " && line(1).starts_with(kTotalPrefix)) {
      const std::string_view rest = line(1).substr(kTotalPrefix.size());
      if (!rest.ends_with(" DM")) {
        Fail("total line out of shape", Visible(line(1)));
      }
      summary.total_text = rest.substr(0, rest.size() - 3);
      summary.total_cents = Cents(summary.total_text, line(1));
      // With one entry, the header takes indexes 0 to 4, the entry 5 to 8 and the total 9 and 10:
      // i is 9, and 9 + 2 equals the 11 lines.
      if (i + 2 != lines.size()) Fail("lines after the total");
      return summary;
    }
    if (line(0) == " ") {
      const std::size_t frame = kNoticePrefix.size() + kNoticeEnd.size();
      if (line(1).size() < frame || line(1).size() - frame > kFieldLength ||
          !line(1).starts_with(kNoticePrefix) ||
          !line(1).ends_with(kNoticeEnd) || line(2) != kNoticeLast ||
          line(3) != " ") {
        Fail("notice out of shape", Visible(line(1)));
      }
      ++summary.notices;
    } else {
      CheckEntryHead(line(0));
      CheckEntryTariff(line(1));
      summary.entry_cents += CheckEntryCost(line(2));
      if (!line(3).empty()) {
        Fail("entry without its empty line", Visible(line(3)));
      }
      ++summary.entries;
    }
    // Notices and entries both take four lines, so i lands on the start of the next piece.
    i += 4;
  }
}

}  // namespace durvo::fuzz
