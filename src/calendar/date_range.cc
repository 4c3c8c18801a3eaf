#include "calendar/date_range.h"

#include <cstdio>
#include <string>
#include <tuple>

#include "base/month.h"

namespace durvo {
namespace {

auto Key(const CalendarDate& date) {
  return std::make_tuple(date.year, date.month, date.day);
}

}  // namespace

std::string ShownDay(const CalendarDate& date, bool with_year) {
  char text[32];
  if (with_year) {
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", date.day, date.month,
                  date.year);
  } else {
    std::snprintf(text, sizeof text, "%02u.%02u.", date.day, date.month);
  }
  return text;
}

std::string MonthChoice::Shown() const {
  if (!year) return std::string(kGermanMonthAbbreviations[month - 1]);
  // Piece by piece, as in AsOptions.
  std::string text(kGermanMonthNames[month - 1]);
  text.append(" ").append(std::to_string(*year));
  return text;
}

std::string MonthChoice::AsOption() const {
  std::string text("--month ");
  if (!year) return text.append(kGermanMonthAbbreviations[month - 1]);
  char year_month[32];
  std::snprintf(year_month, sizeof year_month, "%04d-%02u", *year, month);
  return text.append(year_month);
}

bool DateRange::Contains(const CalendarDate& date) const {
  if (from && Key(date) < Key(*from)) return false;
  if (until && Key(*until) < Key(date)) return false;
  return true;
}

std::string DateRange::AsOptions() const {
  // Appended piece by piece: a literal put before a temporary string makes
  // GCC 12 at -O3 warn of an overlap that is not there.
  std::string text;
  if (from) text.append("--von ").append(ShownDay(*from, with_year));
  if (until) {
    if (!text.empty()) text += ' ';
    text.append("--bis ").append(ShownDay(*until, with_year));
  }
  return text;
}

std::string DateRange::Note() const {
  if (from && until) {
    return "Nur die Anrufe vom " + ShownDay(*from, with_year) + " bis zum " +
           ShownDay(*until, with_year) + " (--von, --bis).";
  }
  if (from)
    return "Nur die Anrufe ab dem " + ShownDay(*from, with_year) + " (--von).";
  return "Nur die Anrufe bis zum " + ShownDay(*until, with_year) + " (--bis).";
}

}  // namespace durvo
