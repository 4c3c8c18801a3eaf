#include "driver/date_range.h"

#include <cstdio>
#include <tuple>

#include "calendar/holidays.h"
#include "console/messages.h"

namespace durvo {
namespace {

auto Key(const CalendarDate& date) {
  return std::make_tuple(date.year, date.month, date.day);
}

// The digits of `text` as a number; nothing when it holds anything else.
std::optional<unsigned> Digits(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

std::string Shown(const CalendarDate& date, bool with_year) {
  char text[32];
  if (with_year) {
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", date.day, date.month,
                  date.year);
  } else {
    std::snprintf(text, sizeof text, "%02u.%02u.", date.day, date.month);
  }
  return text;
}

}  // namespace

bool DateRange::Contains(const CalendarDate& date) const {
  if (from && Key(date) < Key(*from)) return false;
  if (until && Key(*until) < Key(date)) return false;
  return true;
}

std::string DateRange::AsOptions() const {
  // Appended piece by piece: a literal put before a temporary string makes
  // GCC 12 at -O3 warn of an overlap that is not there.
  std::string text;
  if (from) text.append("--von ").append(Shown(*from, with_year));
  if (until) {
    if (!text.empty()) text += ' ';
    text.append("--bis ").append(Shown(*until, with_year));
  }
  return text;
}

std::string DateRange::Note() const {
  if (from && until) {
    return "Nur die Anrufe vom " + Shown(*from, with_year) + " bis zum " +
           Shown(*until, with_year) + " (--von, --bis).";
  }
  if (from)
    return "Nur die Anrufe ab dem " + Shown(*from, with_year) + " (--von).";
  return "Nur die Anrufe bis zum " + Shown(*until, with_year) + " (--bis).";
}

Status ReadDateBound(std::string_view text, std::string_view option,
                     std::optional<int> year, bool with_year,
                     CalendarDate& date) {
  const std::string forms =
      with_year ? "TT.MM., TT.MM.JJJJ oder JJJJ-MM-TT" : "TT.MM.";
  const Status wrong =
      Status::Refused("ungültiges Datum '" + Quoted(text) + "' für " +
                      std::string(option) + " (" + forms + ")");
  std::optional<unsigned> day, month, given_year;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    given_year = Digits(text.substr(0, 4));
    month = Digits(text.substr(5, 2));
    day = Digits(text.substr(8, 2));
    if (!given_year) return wrong;
  } else if (const std::size_t first = text.find('.');
             first != std::string_view::npos) {
    // "T.M.", "TT.MM.", with or without the last point, or with a year
    // behind it: days and months of one or two digits, as Germans write
    // them.
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find('.');
    const std::string_view month_text = rest.substr(0, second);
    const std::string_view after =
        second == std::string_view::npos ? "" : rest.substr(second + 1);
    if (first > 2 || month_text.size() > 2) return wrong;
    day = Digits(text.substr(0, first));
    month = Digits(month_text);
    if (!after.empty()) {
      if (after.size() != 4) return wrong;
      given_year = Digits(after);
      if (!given_year) return wrong;
    }
  }
  if (!day || !month) return wrong;
  if (given_year && !with_year) {
    return Status::Refused("ein Datum mit Jahr braucht --jahr (" +
                           std::string(option) + " " + std::string(text) + ")");
  }
  if (given_year && (static_cast<int>(*given_year) < kFirstCalendarYear ||
                     static_cast<int>(*given_year) > kLastCalendarYear)) {
    return wrong;
  }
  if (!given_year && !year) {
    return Status::Refused("mit mehreren --jahr braucht " +
                           std::string(option) +
                           " ein Datum mit Jahr (TT.MM.JJJJ oder JJJJ-MM-TT)");
  }
  date.year = given_year.value_or(static_cast<unsigned>(year.value_or(0)));
  date.month = *month;
  date.day = *day;
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return Status::Refused("den " + Shown(date, with_year) +
                           " gibt es nicht (" + std::string(option) + ")");
  }
  return Status::Ok();
}

}  // namespace durvo
