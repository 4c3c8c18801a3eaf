#include "calendar/calendar_date.h"

#include "base/month.h"

namespace durvo {

unsigned DaysInMonth(unsigned year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> ReadDate(const DateText& text, int year) {
  const std::optional<unsigned> month = MonthNumber(text.month_view());
  if (!month) return std::nullopt;
  for (char c : text.day) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const unsigned day = 10 * static_cast<unsigned>(text.day[0] - '0') +
                       static_cast<unsigned>(text.day[1] - '0');
  const auto calendar_year = static_cast<unsigned>(year);
  if (day < 1 || day > DaysInMonth(calendar_year, *month)) return std::nullopt;
  return CalendarDate{calendar_year, *month, day};
}

}  // namespace durvo
