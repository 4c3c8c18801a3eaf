/*
 * Turns the text of a tariff file into a Tariff and writes a Tariff back as such text. ReadTariff
 * cuts the text into lines and hands each to one TariffReader, which fills its Tariff and notes on
 * which line each entry stood, so that repeats, clashes and gaps can be reported by place. The
 * first error ends the reading. Checks that need the whole file, and the filling in of the sheet's
 * unit price, wait for Finish, which must run before the Tariff is taken out. TariffText puts its
 * entries in an order the reader accepts, with day sets ahead of the zones and examples that name
 * them.
 */
#include "charging/tariff_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "base/digits.h"
#include "base/utf8.h"
#include "calendar/written_date.h"

namespace durvo {
namespace {

// What a unit may cost, in DM (docs/tariff-files.md says why). The outputs
// count in pfennigs, so a unit below one prices short calls at 0.00 DM;
// above 10 DM lies the likeliest slip, a price in pfennigs (12 for 0,12).
constexpr Money kCheapestUnitPrice = Money::TenthPfennigs(10);
// Both bounds count thousandths of a DM: 10 is 0.01 DM and 10'000 is 10 DM.
constexpr Money kDearestUnitPrice = Money::TenthPfennigs(10'000);
// How long a unit may last, in seconds: over twenty times below the
// shortest unit of the sources (2.31 s), up to a day, which is a zone
// charged once a call. At 1e-15 s two minutes would cost 1.4e16 DM.
constexpr double kShortestUnit = 0.1;
constexpr double kLongestUnit = 86'400;
// The dearest call an example may quote, in DM: far beyond what a source
// publishes, and small enough that every amount the reader takes writes
// back in digits it reads again.
constexpr Money kDearestExample = Money::TenthPfennigs(1'000'000'000);
// A day set's name, as the outputs show it in place of "Werktag".
constexpr std::size_t kLongestDaySetName = 16;
// The longest tariff name. Like the limit for day sets it counts bytes, which equal characters
// here because IsNameCharacter admits ASCII only.
constexpr std::size_t kLongestName = 32;

// A UTF-8 byte order mark, which some editors put at a file's start.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What separates words and is trimmed from a line's ends. A carriage return is not among them;
// ReadLine takes it off itself.
constexpr std::string_view kBlanks = " \t";

// The text without blanks at either end, as a view into the same characters; text of blanks alone
// gives an empty view. Once a first non-blank is found, the search for the last one cannot fail.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The line without its comment: "#" at its start or after a blank begins
// one, so that a title may still hold "Nr.#3".
std::string_view WithoutComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // In "9=90 # mittags" the cut falls just before the "#"; the blank that stays behind is
    // trimmed by ReadLine.
    if (line[i] == '#' &&
        (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

// The first blank-separated word of `text`, taken off its front.
std::string_view NextWord(std::string_view& text) {
  // Trimming both before and after the word is what lets callers test `rest.empty()` for "nothing
  // more on this line". Text without any word left gives an empty word, which callers use to
  // detect missing fields.
  text = Trimmed(text);
  const std::size_t end = text.find_first_of(kBlanks);
  const std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  text = Trimmed(text);
  return word;
}

// A positive decimal written with a comma or a point: "0,12", "21.5", "240".
// Read as the compiler reads a literal, to the nearest double.
std::optional<double> ReadDecimal(std::string_view text) {
  const std::size_t separator = text.find_first_of(",.");
  std::string digits(text);
  if (separator != std::string_view::npos) {
    // Both sides of the separator must be digits, so "1,2,3", ",5" with a sign or "1e3" never
    // reach from_chars, which by itself would take a minus sign, an exponent or "inf".
    if (!IsDigits(text.substr(0, separator)) ||
        !IsDigits(text.substr(separator + 1))) {
      return std::nullopt;
    }
    // from_chars knows only the point as decimal separator, hence the copy in which a comma is
    // replaced.
    digits[separator] = '.';
  } else if (!IsDigits(text)) {
    return std::nullopt;
  }
  if (digits.size() > 20) return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

// An amount in DM, exact: "0,121", "0.06", "3": at most three decimals,
// tenths of a pfennig, which every unit price of the sources keeps to.
// `digits`: how many decimals it was written with.
std::optional<Money> ReadAmount(std::string_view text,
                                unsigned* digits = nullptr) {
  const std::size_t separator = text.find_first_of(",.");
  const std::string_view whole = text.substr(0, separator);
  const std::string_view fraction = separator == std::string_view::npos
                                        ? std::string_view{}
                                        : text.substr(separator + 1);
  // Nine digits before the separator keep the sum below far inside 64 bits: 999,999,999 DM is
  // under 10^12 thousandths. More than three decimals are refused instead of rounded, since the
  // amount must stay exact.
  if (!IsDigits(whole) || whole.size() > 9 ||
      (separator != std::string_view::npos && !IsDigits(fraction)) ||
      fraction.size() > 3) {
    return std::nullopt;
  }
  // The dereference rests on the check above, which lets only one to nine digits through to this
  // point.
  std::int64_t tenths = static_cast<std::int64_t>(*ReadDigits(whole, 9));
  std::int64_t fraction_tenths =
      static_cast<std::int64_t>(ReadDigits(fraction, 3).value_or(0));
  // Scales the decimals to thousandths of a DM. "0,12" gives 12, padded once to 120; "0,121" stays
  // 121; "3" has no decimals and comes to 3 * 1000 + 0 = 3000.
  for (std::size_t i = fraction.size(); i < 3; ++i) fraction_tenths *= 10;
  tenths = tenths * 1000 + fraction_tenths;
  if (digits != nullptr) *digits = static_cast<unsigned>(fraction.size());
  return Money::TenthPfennigs(tenths);
}

// An amount within the price bounds, both included: "0,01" and "10" pass, "12" comes to 12'000
// thousandths and is refused. Finish takes a price equal to Money() as "none named", so the lower
// bound also matters there.
std::optional<Money> ReadUnitPrice(std::string_view text) {
  const std::optional<Money> price = ReadAmount(text);
  if (!price || *price < kCheapestUnitPrice || kDearestUnitPrice < *price) {
    return std::nullopt;
  }
  return price;
}

// For hours, minutes and seconds. Only the digits are judged here; the callers hold hours to the
// table and seconds to 59.
std::optional<unsigned> ReadSmallNumber(std::string_view text) {
  const std::optional<std::uint64_t> value = ReadDigits(text, 4);
  if (!value) return std::nullopt;
  return static_cast<unsigned>(*value);
}

// "1.7.1996", "01.07.1996" or "1996-07-01": a year of four digits, from
// 1900.
std::optional<CalendarDate> ReadDay(std::string_view text) {
  const std::optional<WrittenDate> date = ParseWrittenDate(text);
  // The year has to be written with four digits, so "1.7.96" is refused and no century has to be
  // guessed. The calendar check then rejects days such as 31.4.1996.
  if (!date || !date->year || date->year->digits != 4 ||
      date->year->value < 1900 ||
      !IsCalendarDay(date->year->value, date->month.value, date->day.value)) {
    return std::nullopt;
  }
  return CalendarDate{date->year->value, date->month.value, date->day.value};
}

// "24.12." (the year left out; 29.02. is a day of the years that have it).
std::optional<MonthDay> ReadMonthDay(std::string_view text) {
  const std::optional<WrittenDate> date = ParseWrittenDate(text);
  // The point after the month is required: "24.12." is read, "24.12" is not. The year 2000 stands
  // in for the missing one because it is a leap year, which lets 29.02. through and still refuses
  // 30.02.
  if (!date || date->form != WrittenDate::Form::kDotted || date->year ||
      !date->last_point ||
      !IsCalendarDay(2000, date->month.value, date->day.value)) {
    return std::nullopt;
  }
  return MonthDay{date->month.value, date->day.value};
}

// Both bounds are included, so "0,1" and "86400" are still read.
std::optional<double> ReadUnitLength(std::string_view text) {
  const std::optional<double> seconds = ReadDecimal(text);
  if (!seconds || *seconds < kShortestUnit || *seconds > kLongestUnit) {
    return std::nullopt;
  }
  return seconds;
}

// Names must match exactly, upper and lower case included. The result points into kTariffZones
// itself, so a PublishedCost can keep it after the reader is gone.
const TariffZone* ZoneNamed(std::string_view name) {
  for (const TariffZone& zone : kTariffZones) {
    if (zone.name == name) return &zone;
  }
  return nullptr;
}

// The zones as a hint for an error message, in the order of the table.
std::string ZoneNames() {
  std::string names;
  for (const TariffZone& zone : kTariffZones) {
    if (!names.empty()) names += ", ";
    names += zone.name;
  }
  return names;
}

// Names hold neither blanks nor "#", "=" or "/", so that a name stays one word on its line and
// survives the cutting of comments.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// What one tariff file says, line by line, with the tables each zone has
// been given so far.
class TariffReader {
 public:
  // `number` counts from 1, since 0 marks an entry not yet seen. Lines are to be handed over in
  // file order: a day set must be read before a zone or an example can name it.
  std::optional<TariffTextError> ReadLine(std::size_t number,
                                          std::string_view line);
  // To be called once after the last line and before tariff() is used: it checks what one line
  // cannot show and completes the prices.
  std::optional<TariffTextError> Finish();
  Tariff& tariff() { return tariff_; }

 private:
  // The line on which each table of a zone was given, 0 while it is missing. They serve to refuse
  // repeats, to refuse mixing "immer" with tables by day, and to let Finish find gaps.
  struct ZoneTables {
    std::size_t workday_line = 0;
    std::size_t weekend_line = 0;
    std::size_t holiday_line = 0;
    std::vector<std::size_t> day_set_lines;  // by the sheet's day sets
    std::size_t fixed_line = 0;
    // The zone's first entry of either form; 0 means that the file has not given the zone at all.
    std::size_t first_line = 0;
  };
  // A kind of day as a line names it: "werktags", "wochenende",
  // "feiertags" or a day set's name.
  struct Days {
    PublishedCost::Days kind = PublishedCost::Days::kWorkday;
    // An index into the tariff's day sets, with a meaning only when `kind` is kDaySet.
    std::size_t day_set = 0;
  };

  // Every error carries the current `line_`. Code that reports about another place, as Finish
  // does, sets `line_` first.
  TariffTextError Error(std::string what, std::string_view token = {},
                        std::string hint = {}) const {
    return {line_, std::move(what), std::string(token), std::move(hint)};
  }
  std::optional<Days> ReadDays(std::string_view word) const;
  std::string DaysHint() const;
  std::optional<TariffTextError> ReadDaySet(std::string_view rest);
  std::optional<TariffTextError> ReadZone(std::string_view rest);
  std::optional<TariffTextError> ReadPublishedCost(std::string_view keyword,
                                                   std::string_view rest);
  std::optional<TariffTextError> ReadUnit(std::string_view text,
                                          std::string_view hint,
                                          double& seconds, Money& price);
  std::optional<TariffTextError> ReadBands(std::string_view rest,
                                           HourUnits& table);
  // Once-only entries: refused the second time.
  std::optional<TariffTextError> Once(std::string_view keyword,
                                      std::size_t& seen_on);

  Tariff tariff_;
  // The line being read; Finish sets it to 0 for errors that belong to the file as a whole.
  std::size_t line_ = 0;
  std::size_t name_line_ = 0, title_line_ = 0, from_line_ = 0, to_line_ = 0,
              price_line_ = 0, line_kind_line_ = 0;
  std::array<ZoneTables, kTariffZones.size()> zone_lines_{};
};

std::optional<TariffTextError> TariffReader::Once(std::string_view keyword,
                                                  std::size_t& seen_on) {
  if (seen_on != 0) {
    return Error("'" + std::string(keyword) + "' steht schon in Zeile " +
                 std::to_string(seen_on));
  }
  seen_on = line_;
  return std::nullopt;
}

std::optional<TariffReader::Days> TariffReader::ReadDays(
    std::string_view word) const {
  using Kind = PublishedCost::Days;
  if (word == "werktags") return Days{Kind::kWorkday};
  if (word == "wochenende") return Days{Kind::kWeekend};
  if (word == "feiertags") return Days{Kind::kHoliday};
  // Finds only the day sets read so far, so "tage" must precede the lines that use its name. A set
  // cannot hide behind the three fixed words, since ReadDaySet refuses those as names.
  for (std::size_t i = 0; i < tariff_.day_sets.size(); ++i) {
    if (tariff_.day_sets[i].name == word) return Days{Kind::kDaySet, i};
  }
  return std::nullopt;
}

std::string TariffReader::DaysHint() const {
  std::string hint = "werktags, wochenende, feiertags";
  for (const DaySet& set : tariff_.day_sets) hint += ", " + set.name;
  return hint;
}

std::optional<TariffTextError> TariffReader::ReadLine(std::size_t number,
                                                      std::string_view line) {
  line_ = number;
  // Takes off the rest of a CR LF line end. Without this step the check for control characters
  // would refuse every line of such a file.
  if (line.ends_with('\r')) line.remove_suffix(1);
  // Runs over the whole line before its comment is cut, so a comment must be valid UTF-8 without
  // control characters too. A tab is the one control character allowed, as it separates words.
  for (std::size_t i = 0; i < line.size();) {
    std::uint32_t code = 0;
    const std::size_t length = Utf8Sequence(line.substr(i), code);
    if (length == 0) return Error("die Zeile ist kein UTF-8-Text");
    if (code != '\t' && IsControlCharacter(code)) {
      return Error("die Zeile enthält ein Steuerzeichen");
    }
    i += length;
  }
  std::string_view rest = Trimmed(WithoutComment(line));
  if (rest.empty()) return std::nullopt;
  const std::string_view keyword = NextWord(rest);
  // These entries take exactly one word. The title, sources and notes keep the whole rest of the
  // line, and the remaining entries split it up themselves.
  const bool one_word = keyword == "tarif" || keyword == "ab" ||
                        keyword == "bis" || keyword == "einheit" ||
                        keyword == "feiertag" || keyword == "anschluss";
  // Comes before the keyword is looked up, so an unknown word standing alone is reported as
  // lacking its value. The readers called further down can therefore count on a first word being
  // there.
  if (rest.empty()) {
    return Error("zu '" + std::string(keyword) + "' fehlt der Wert");
  }
  if (one_word && rest.find_first_of(kBlanks) != std::string_view::npos) {
    return Error("nach dem Wert steht noch etwas",
                 rest.substr(rest.find_first_of(kBlanks) + 1));
  }
  if (keyword == "tarif") {
    if (auto error = Once(keyword, name_line_)) return error;
    if (rest.size() > kLongestName ||
        !std::all_of(rest.begin(), rest.end(), IsNameCharacter)) {
      return Error("ungültiger Tarifname", rest,
                   "Buchstaben, Ziffern, - _ . bis 32 Zeichen");
    }
    tariff_.name = rest;
    tariff_.name_line = line_;
  } else if (keyword == "titel") {
    if (auto error = Once(keyword, title_line_)) return error;
    tariff_.title = rest;
  } else if (keyword == "quelle") {
    tariff_.sources.emplace_back(rest);
  } else if (keyword == "hinweis") {
    tariff_.notes.emplace_back(rest);
  } else if (keyword == "ab" || keyword == "bis") {
    // The conditional yields a reference to one of the two counters, so Once marks the right one.
    // Whether "bis" lies before "ab" is left to Finish, because the two may come in either order.
    if (auto error = Once(keyword, keyword == "ab" ? from_line_ : to_line_)) {
      return error;
    }
    const std::optional<CalendarDate> day = ReadDay(rest);
    if (!day)
      return Error("ungültiges Datum", rest, "TT.MM.JJJJ oder JJJJ-MM-TT");
    if (keyword == "ab") {
      tariff_.from = *day;
    } else {
      tariff_.to = *day;
    }
  } else if (keyword == "einheit") {
    if (auto error = Once(keyword, price_line_)) return error;
    const std::optional<Money> price = ReadUnitPrice(rest);
    if (!price) {
      return Error("ungültiger Preis einer Einheit", rest,
                   "DM von 0,01 bis 10, höchstens drei Nachkommastellen, "
                   "etwa 0,12 oder 0,121");
    }
    tariff_.unit_price = *price;
  } else if (keyword == "anschluss") {
    if (auto error = Once(keyword, line_kind_line_)) return error;
    if (rest == "analog") {
      tariff_.line_kind = LineKind::kAnalog;
    } else if (rest == "isdn") {
      tariff_.line_kind = LineKind::kIsdn;
    } else {
      return Error("unbekannter Anschluss", rest, "analog oder isdn");
    }
  } else if (keyword == "feiertag") {
    // May be given on many lines, each adding a day; a repeated day is not refused but entered
    // again.
    const std::optional<MonthDay> day = ReadMonthDay(rest);
    if (!day) return Error("ungültiger Tag", rest, "TT.MM., etwa 24.12.");
    tariff_.special_days.push_back(*day);
  } else if (keyword == "tage") {
    return ReadDaySet(rest);
  } else if (keyword == "ohne-quelle") {
    // Several zones on one line and several such lines add up. Whether each zone has tables is
    // checked in Finish, since its "zone" lines may still follow.
    while (!rest.empty()) {
      const std::string_view name = NextWord(rest);
      const TariffZone* zone = ZoneNamed(name);
      if (zone == nullptr) return Error("unbekannte Zone", name, ZoneNames());
      tariff_.unsourced[TariffZoneIndex(*zone)] = true;
    }
  } else if (keyword == "zone") {
    return ReadZone(rest);
  } else if (keyword == "beispiel" || keyword == "minutenpreis") {
    return ReadPublishedCost(keyword, rest);
  } else {
    return Error("unbekannter Eintrag", keyword,
                 "tarif, titel, quelle, hinweis, ab, bis, einheit, "
                 "anschluss, feiertag, tage, ohne-quelle, zone, beispiel "
                 "oder minutenpreis");
  }
  return std::nullopt;
}

// "Jahresende 27.12.-30.12.": the working days of those days of every year
// go by tables of their own, which the zones name "Jahresende".
std::optional<TariffTextError> TariffReader::ReadDaySet(std::string_view rest) {
  const std::string_view name = NextWord(rest);
  const std::string_view span = NextWord(rest);
  const std::string_view hint = "NAME TT.MM. oder NAME TT.MM.-TT.MM.";
  // The span has to be one word: "27.12.-30.12." is read, while "27.12. - 30.12." leaves something
  // in `rest` and is refused.
  if (span.empty() || !rest.empty()) {
    return Error("ungültige Tage", rest, std::string(hint));
  }
  // `name.front()` needs a name that is not empty, which holds because ReadLine turns away an
  // entry without a value.
  if (name.size() > kLongestDaySetName ||
      !std::all_of(name.begin(), name.end(), IsNameCharacter) ||
      (name.front() >= '0' && name.front() <= '9')) {
    return Error("ungültiger Name der Tage", name,
                 "Buchstaben, Ziffern, - _ . bis 16 Zeichen, vorn ein "
                 "Buchstabe");
  }
  // ReadDays finds the three fixed words and earlier sets. "immer" is tested apart because
  // ReadZone handles it outside ReadDays, and a set of that name would make a zone line ambiguous.
  if (ReadDays(name) || name == "immer") {
    return Error("die Tage '" + std::string(name) + "' gibt es schon", name);
  }
  // Without a dash the single day is both first and last. A dash splits "27.12.-30.12." into
  // "27.12." and "30.12.", each of which must keep its final point.
  const std::size_t dash = span.find('-');
  const std::optional<MonthDay> first = ReadMonthDay(span.substr(0, dash));
  const std::optional<MonthDay> last =
      dash == std::string_view::npos ? first
                                     : ReadMonthDay(span.substr(dash + 1));
  if (!first || !last) return Error("ungültige Tage", span, std::string(hint));
  // A span does not run over the turn of the year: "30.12.-02.01." is refused. Equal days are
  // allowed and mean one day.
  if (*last < *first) {
    return Error("der letzte Tag liegt vor dem ersten", span,
                 "innerhalb eines Jahres, etwa 27.12.-30.12.");
  }
  // Three lists share one index and must grow together: the tariff's day sets, each zone's line
  // counters and the optional tables of each zone already begun. A zone that starts later gets its
  // size in ReadZone. If one list lagged behind, the index from ReadDays would reach past its end.
  tariff_.day_sets.push_back({std::string(name), *first, *last});
  for (ZoneTables& lines : zone_lines_) lines.day_set_lines.push_back(0);
  for (std::optional<UnitLengths>& lengths : tariff_.zones) {
    if (lengths) lengths->day_sets.emplace_back();
  }
  return std::nullopt;
}

std::optional<TariffTextError> TariffReader::ReadZone(std::string_view rest) {
  const std::string_view name = NextWord(rest);
  if (name.empty()) return Error("zu 'zone' fehlt der Name");
  const TariffZone* zone = ZoneNamed(name);
  if (zone == nullptr) return Error("unbekannte Zone", name, ZoneNames());
  const std::size_t index = TariffZoneIndex(*zone);
  std::optional<UnitLengths>& lengths = tariff_.zones[index];
  ZoneTables& lines = zone_lines_[index];
  const std::string_view days_word = NextWord(rest);
  if (rest.empty()) {
    return Error(
        "zu 'zone " + std::string(name) + "' fehlen die Tage und Sekunden", {},
        "werktags 0=240 9=90 ..., wochenende ... oder immer 5,63");
  }
  // "immer" is no kind of day, so `days` is empty exactly when `fixed` holds, once the check below
  // has passed. The code after it relies on that when it dereferences `days`.
  const bool fixed = days_word == "immer";
  const std::optional<Days> days = ReadDays(days_word);
  if (!fixed && !days) {
    return Error("unbekannte Tage", days_word, DaysHint() + " oder immer");
  }
  // Picks the counter of the table this line gives; it stays at `fixed_line` for "immer".
  std::size_t* seen_on = &lines.fixed_line;
  if (days) {
    switch (days->kind) {
      case PublishedCost::Days::kWorkday:
        seen_on = &lines.workday_line;
        break;
      case PublishedCost::Days::kWeekend:
        seen_on = &lines.weekend_line;
        break;
      case PublishedCost::Days::kHoliday:
        seen_on = &lines.holiday_line;
        break;
      case PublishedCost::Days::kDaySet:
        seen_on = &lines.day_set_lines[days->day_set];
        break;
    }
  }
  if (*seen_on != 0) {
    return Error("'zone " + std::string(name) + " " + std::string(days_word) +
                 "' steht schon in Zeile " + std::to_string(*seen_on));
  }
  // Must come before the counter is written, as that could change `fixed_line`. After "zone CITY
  // immer 5,63" a "werktags" line finds `fixed` false but `fixed_line` set, and is refused; the
  // reverse order is caught the same way.
  if (lines.first_line != 0 && fixed != (lines.fixed_line != 0)) {
    return Error("die Zone " + std::string(name) +
                     " hat entweder 'immer' oder Tabellen je Tag",
                 {}, "siehe Zeile " + std::to_string(lines.first_line));
  }
  *seen_on = line_;
  if (lines.first_line == 0) lines.first_line = line_;
  // The zone's first line creates its lengths, with one empty slot for each day set known by now;
  // ReadDaySet adds the slots for later ones.
  if (!lengths) {
    lengths.emplace();
    lengths->day_sets.resize(tariff_.day_sets.size());
  }
  if (fixed) {
    return ReadUnit(rest, "0,1 bis 86400, etwa 5,63 oder 0,12/5,63",
                    lengths->fixed, lengths->fixed_price);
  }
  // Tells the two forms apart for TariffText, which writes either one "immer" line or the tables
  // by day.
  lengths->by_hour = true;
  HourUnits* table = nullptr;
  switch (days->kind) {
    case PublishedCost::Days::kWorkday:
      table = &lengths->workday;
      break;
    case PublishedCost::Days::kWeekend:
      table = &lengths->weekend;
      break;
    case PublishedCost::Days::kHoliday:
      // Holidays and day sets get a table only when a line gives one; an empty optional is how
      // their absence is kept.
      table = &lengths->holiday.emplace();
      break;
    case PublishedCost::Days::kDaySet:
      table = &lengths->day_sets[days->day_set].emplace();
      break;
  }
  return ReadBands(rest, *table);
}

// "CITY werktags 10 10:00 0,84": a call in the zone, on a working day,
// begun in hour 10, of ten minutes, cost 0.84 DM. "minutenpreis R50
// werktags 10 0,24": a minute of such a call cost 0.24 DM.
std::optional<TariffTextError> TariffReader::ReadPublishedCost(
    std::string_view keyword, std::string_view rest) {
  const bool per_minute = keyword == "minutenpreis";
  const std::string hint = per_minute
                               ? "ZONE TAGE STUNDE DM, etwa R50 werktags 10 0,24"
                               : "ZONE TAGE STUNDE MIN:SEK DM";
  const std::string_view name = NextWord(rest);
  const std::string_view days_word = NextWord(rest);
  const std::string_view hour = NextWord(rest);
  const std::string_view duration = per_minute ? "" : NextWord(rest);
  const std::string_view cost = NextWord(rest);
  // Words are taken from left to right, so any missing field leaves the last one, `cost`, empty.
  // Words left over in `rest` mean too many fields.
  if (cost.empty() || !rest.empty()) {
    return Error(per_minute ? "ungültiger Minutenpreis" : "ungültiges Beispiel",
                 {}, hint);
  }
  PublishedCost published;
  published.line = line_;
  published.per_minute = per_minute;
  published.zone = ZoneNamed(name);
  if (published.zone == nullptr)
    return Error("unbekannte Zone", name, ZoneNames());
  // "immer" is not taken here, even for a zone charged alike on all days: an example names a kind
  // of day.
  const std::optional<Days> days = ReadDays(days_word);
  if (!days) return Error("unbekannte Tage", days_word, DaysHint());
  published.days = days->kind;
  published.day_set = days->day_set;
  const auto hour_number = ReadSmallNumber(hour);
  if (!hour_number || *hour_number > 24) {
    return Error("ungültige Stunde", hour, "0 bis 24");
  }
  published.hour = *hour_number;
  if (!per_minute) {
    const std::size_t colon = duration.find(':');
    // A duration without its colon reads no seconds.
    const auto minutes = ReadSmallNumber(duration.substr(0, colon));
    // Without a colon, min() gives size - 1 and the substring starts at the end, so it is empty
    // instead of out of range: for "10" it starts at 2. "10:00" starts at 3 and reads "00". The
    // duration is not empty here, because `cost` after it was found.
    const auto seconds = ReadSmallNumber(
        duration.substr(std::min(colon, duration.size() - 1) + 1));
    if (colon == std::string_view::npos || !minutes || !seconds ||
        *seconds > 59) {
      return Error("ungültige Dauer", duration, "MIN:SEK, etwa 10:00");
    }
    published.seconds = *minutes * 60.0 + *seconds;
  }
  // The number of decimals is kept with the amount, so that TariffText writes a minute price with
  // as many as the file had.
  const std::optional<Money> dm = ReadAmount(cost, &published.digits);
  // The upper bound holds for both kinds of entry. The cost of a call may have two decimals at
  // most, whole pfennigs, while a minute price may have three.
  if (!dm || kDearestExample < *dm || (!per_minute && published.digits > 2)) {
    return Error("ungültiger Betrag", cost,
                 per_minute ? "DM mit höchstens drei Nachkommastellen"
                            : "DM bis 1000000, etwa 0,84");
  }
  published.cost = *dm;
  tariff_.published_costs.push_back(published);
  return std::nullopt;
}

// "21,5" (at the sheet's unit price) or "0,06/60" (0.06 DM a unit of 60 s).
std::optional<TariffTextError> TariffReader::ReadUnit(std::string_view text,
                                                      std::string_view hint,
                                                      double& seconds,
                                                      Money& price) {
  // For "0,06/60" the part before the slash becomes the price and "60" is left as the length.
  // Without a slash `price` stays as the caller passed it, at Money(), which Finish later replaces
  // by the sheet's unit price.
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const std::optional<Money> own = ReadUnitPrice(text.substr(0, slash));
    if (!own) {
      return Error("ungültiger Preis einer Einheit", text,
                   "PREIS/SEKUNDEN, Preis in DM von 0,01 bis 10, etwa 0,06/60");
    }
    price = *own;
    text.remove_prefix(slash + 1);
  }
  const std::optional<double> length = ReadUnitLength(text);
  if (!length) {
    return Error("ungültige Sekunden je Einheit", text, std::string(hint));
  }
  seconds = *length;
  return std::nullopt;
}

// "0=240 5=150 9=90 18=150 21=0,06/240": from each hour on, up to the next
// pair's, one unit lasts so many seconds, at its own price where one is
// named.
std::optional<TariffTextError> TariffReader::ReadBands(std::string_view rest,
                                                       HourUnits& table) {
  // Empty until the first band is read, which sets "no band yet" apart from a band at hour 0.
  std::optional<std::size_t> last_hour;
  while (!rest.empty()) {
    const std::string_view band = NextWord(rest);
    const std::size_t equals = band.find('=');
    const auto hour = ReadSmallNumber(band.substr(0, equals));
    if (equals == std::string_view::npos || !hour ||
        *hour >= table.seconds.size()) {
      return Error("ungültige Stunde", band,
                   "STUNDE=SEKUNDEN, Stunde 0 bis 24");
    }
    // Starting at hour 0 ensures that no hour of the table is left without a length.
    if (!last_hour && *hour != 0) {
      return Error("die erste Stunde muss 0 sein", band);
    }
    if (last_hour && *hour <= *last_hour) {
      return Error("die Stunden müssen aufsteigen", band);
    }
    // Fresh for each band, so a price named in one band does not carry over to the next.
    double seconds = 0;
    Money price;
    if (auto error = ReadUnit(band.substr(equals + 1),
                              "0,1 bis 86400, etwa 21,5 oder 0,06/60", seconds,
                              price)) {
      return error;
    }
    // Each band fills the table to its end and the next one overwrites from its own hour on.
    // "0=240 9=90 18=150" leaves 240 in hours 0 to 8, 90 in 9 to 17 and 150 from 18. This works
    // only because the hours must rise.
    for (std::size_t h = *hour; h < table.seconds.size(); ++h) {
      table.seconds[h] = seconds;
      table.price[h] = price;
    }
    last_hour = *hour;
  }
  return std::nullopt;
}

std::optional<TariffTextError> TariffReader::Finish() {
  // What is missing has no line of its own, so these errors carry 0; the checks further down set
  // the line where there is one to show.
  line_ = 0;
  const std::pair<std::size_t, const char*> required[] = {
      {name_line_, "tarif"},
      {title_line_, "titel"},
      {from_line_, "ab"},
      {price_line_, "einheit"}};
  for (const auto& [line, keyword] : required) {
    if (line == 0)
      return Error("der Eintrag '" + std::string(keyword) + "' fehlt");
  }
  if (tariff_.sources.empty()) {
    return Error("der Eintrag 'quelle' fehlt", {},
                 "woher die Zahlen stammen: Titel, Herausgeber, Datum");
  }
  // Equal days pass: the tariff then holds for a single day.
  if (tariff_.to && *tariff_.to < tariff_.from) {
    line_ = to_line_;
    return Error("'bis' liegt vor 'ab'");
  }
  bool any_zone = false;
  for (std::size_t i = 0; i < kTariffZones.size(); ++i) {
    const ZoneTables& lines = zone_lines_[i];
    if (lines.first_line == 0) continue;
    any_zone = true;
    // A zone with "immer" is complete with its one line. Any other needs both "werktags" and
    // "wochenende"; tables for holidays and day sets may be left out.
    if (lines.fixed_line == 0 &&
        (lines.workday_line == 0 || lines.weekend_line == 0)) {
      line_ = lines.first_line;
      return Error(std::string("zur Zone ") +
                   std::string(kTariffZones[i].name) + " fehlt die Zeile '" +
                   (lines.workday_line == 0 ? "werktags" : "wochenende") + "'");
    }
    // A band without a price of its own costs the sheet's unit.
    UnitLengths& lengths = *tariff_.zones[i];
    // Done here and not while reading a zone, because "einheit" may stand below the zones. Money()
    // marks a price that no line named.
    const auto priced = [&](HourUnits& table) {
      for (Money& price : table.price) {
        if (price == Money()) price = tariff_.unit_price;
      }
    };
    if (lengths.fixed_price == Money()) lengths.fixed_price = tariff_.unit_price;
    priced(lengths.workday);
    priced(lengths.weekend);
    if (lengths.holiday) priced(*lengths.holiday);
    for (std::optional<HourUnits>& table : lengths.day_sets) {
      if (table) priced(*table);
    }
  }
  if (!any_zone) return Error("keine Zone", {}, "zone CITY werktags 0=240 ...");
  // Only now is it known which zones the file gives, as "ohne-quelle" may stand above them. The
  // same holds for the examples checked next.
  for (std::size_t i = 0; i < kTariffZones.size(); ++i) {
    if (tariff_.unsourced[i] && zone_lines_[i].first_line == 0) {
      return Error("'ohne-quelle' nennt die Zone " +
                   std::string(kTariffZones[i].name) +
                   ", die der Tarif nicht angibt");
    }
  }
  for (const PublishedCost& published : tariff_.published_costs) {
    if (tariff_.LengthsOf(*published.zone) == nullptr) {
      line_ = published.line;
      return Error("ein Beispiel für die Zone " +
                   std::string(published.zone->name) +
                   ", die der Tarif nicht angibt");
    }
  }
  return std::nullopt;
}

// The shortest text that reads back as `value`, with a decimal comma and
// never an exponent, which the reader does not take ("1,3e-07"). Every
// value the reader takes fits the buffer.
std::string DecimalText(double value) {
  char text[64];
  // The fixed format without a precision gives the fewest digits that read back to the same
  // double, so 21.5 becomes "21.5" and 240 becomes "240". No terminating zero is written, hence
  // the string built up to `result.ptr`.
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  std::string written(text, result.ptr);
  for (char& c : written) {
    if (c == '.') c = ',';
  }
  return written;
}

// "21,5", or "0,06/60" for a unit at a price other than the sheet's.
std::string UnitText(double seconds, Money price, Money sheet_price) {
  // A price equal to the sheet's is left out even if the file had spelled it out; read again,
  // Finish fills in the same value.
  if (price == sheet_price) return DecimalText(seconds);
  return GermanPrice(price) + "/" + DecimalText(seconds);
}

std::string BandsText(const HourUnits& table, Money sheet_price) {
  std::string text;
  for (std::size_t hour = 0; hour < table.seconds.size(); ++hour) {
    // Writes a band only where length or price changes, so "0=240 2=240 5=150" comes out as "0=240
    // 5=150". Hour 0 is written in every case, as ReadBands demands it first.
    if (hour > 0 && table.seconds[hour] == table.seconds[hour - 1] &&
        table.price[hour] == table.price[hour - 1]) {
      continue;
    }
    if (!text.empty()) text += ' ';
    text += std::to_string(hour) + "=" +
            UnitText(table.seconds[hour], table.price[hour], sheet_price);
  }
  return text;
}

// Fills up with blanks but never cuts. Text that already has the width gets no blank at all, so
// callers that need a gap put one into the text beforehand.
std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

}  // namespace

std::variant<Tariff, TariffTextError> ReadTariff(std::string_view text) {
  // Not part of the text: an editor's mark of UTF-8.
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  TariffReader reader;
  std::size_t number = 0;
  // A last line without a line end is read and leaves by the break; a line end at the very end
  // adds no further empty line. Empty lines in between are counted, so reported numbers match an
  // editor's.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    ++number;
    if (auto error = reader.ReadLine(number, text.substr(0, end))) {
      return *error;
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (auto error = reader.Finish()) return *error;
  // The move is needed because tariff() returns a reference to a member, which would otherwise be
  // copied. The reader is not used again.
  return std::move(reader.tariff());
}

// Expects a Tariff as ReadTariff delivers it, with every price filled in and its lists of day sets
// matching in length. Comments and the order of entries in a file that was read are not kept.
std::string TariffText(const Tariff& tariff) {
  std::string text =
      "# Ein Tarif fuer durvo2: je Zone die Sekunden einer Einheit,\n"
      "# werktags und am Wochenende (auch an Feiertagen) ab der genannten\n"
      "# vollen Stunde, oder immer gleich.\n";
  // The blank joined to the keyword keeps a long one such as "ohne-quelle" apart from its value,
  // where padding to nine columns adds nothing.
  const auto entry = [&text](std::string_view keyword, std::string_view value) {
    text += Padded(std::string(keyword) + ' ', 9) + std::string(value) + "\n";
  };
  const auto month_day = [](const MonthDay& day) {
    char form[16];
    std::snprintf(form, sizeof form, "%02u.%02u.", day.day, day.month);
    return std::string(form);
  };
  entry("tarif", tariff.name);
  entry("titel", tariff.title);
  entry("ab", GermanDate(tariff.from));
  if (tariff.to) entry("bis", GermanDate(*tariff.to));
  entry("einheit", GermanPrice(tariff.unit_price));
  if (tariff.line_kind) {
    entry("anschluss",
          *tariff.line_kind == LineKind::kAnalog ? "analog" : "isdn");
  }
  for (const std::string& source : tariff.sources) entry("quelle", source);
  for (const std::string& note : tariff.notes) entry("hinweis", note);
  for (const MonthDay& day : tariff.special_days) {
    entry("feiertag", month_day(day));
  }
  std::string unsourced;
  for (const TariffZone& zone : kTariffZones) {
    if (tariff.unsourced[TariffZoneIndex(zone)]) {
      unsourced += (unsourced.empty() ? "" : " ") + std::string(zone.name);
    }
  }
  if (!unsourced.empty()) entry("ohne-quelle", unsourced);
  // Must precede the zones and examples written below, since the reader knows a day set only after
  // its "tage" line.
  for (const DaySet& set : tariff.day_sets) {
    entry("tage", set.name + " " + month_day(set.first) +
                      (set.last == set.first ? "" : "-" + month_day(set.last)));
  }
  text += "\n";
  for (const TariffZone& zone : kTariffZones) {
    const UnitLengths* lengths = tariff.LengthsOf(zone);
    if (lengths == nullptr) continue;
    const std::string head = "zone     " + Padded(zone.name, 6);
    if (!lengths->by_hour) {
      text += head + Padded("immer", 11) +
              UnitText(lengths->fixed, lengths->fixed_price,
                       tariff.unit_price) +
              "\n";
      continue;
    }
    const auto table = [&](std::string_view days, const HourUnits& units) {
      text += head + Padded(std::string(days) + ' ', 11) +
              BandsText(units, tariff.unit_price) + "\n";
    };
    table("werktags", lengths->workday);
    table("wochenende", lengths->weekend);
    if (lengths->holiday) table("feiertags", *lengths->holiday);
    // The slot number is the same in the zone as in the tariff's day sets, which supplies the
    // name; empty slots are skipped.
    for (std::size_t i = 0; i < lengths->day_sets.size(); ++i) {
      if (lengths->day_sets[i]) {
        table(tariff.day_sets[i].name, *lengths->day_sets[i]);
      }
    }
  }
  if (!tariff.published_costs.empty()) text += "\n";
  for (const PublishedCost& published : tariff.published_costs) {
    std::string days;
    switch (published.days) {
      case PublishedCost::Days::kWorkday:
        days = "werktags";
        break;
      case PublishedCost::Days::kWeekend:
        days = "wochenende";
        break;
      case PublishedCost::Days::kHoliday:
        days = "feiertags";
        break;
      case PublishedCost::Days::kDaySet:
        days = tariff.day_sets[published.day_set].name;
        break;
    }
    // A blank after the longest field too: the fields must stay apart.
    const std::string fields = Padded(published.zone->name, 6) +
                               Padded(days + ' ', 11) +
                               Padded(std::to_string(published.hour), 3);
    if (published.per_minute) {
      text += "minutenpreis " + fields +
              GermanPrice(published.cost, published.digits) + "\n";
      continue;
    }
    char duration[32];
    // Minutes are not carried into hours, as the reader takes none: 5400 seconds are written as
    // "90:00". The cast loses nothing for a duration read from MIN:SEK, which is a whole number of
    // seconds.
    std::snprintf(duration, sizeof duration, "%d:%02d",
                  static_cast<int>(published.seconds) / 60,
                  static_cast<int>(published.seconds) % 60);
    text += "beispiel " + fields + Padded(duration, 5) + " " +
            GermanPrice(published.cost) + "\n";
  }
  return text;
}

}  // namespace durvo
