#include "calendar/calendar_date.h"

#include <chrono>
#include <cstdio>

namespace durvo {

unsigned DaysInMonth(unsigned year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

CalendarDate DayBefore(CalendarDate date) {
  if (date.day > 1) {
    --date.day;
  } else if (date.month > 1) {
    --date.month;
    date.day = DaysInMonth(date.year, date.month);
  } else {
    --date.year;
    date.month = 12;
    date.day = 31;
  }
  return date;
}

std::optional<CalendarDate> ReadDate(const LogDate& date, int year) {
  if (!date.day || !date.month) return std::nullopt;
  const auto calendar_year = static_cast<unsigned>(year);
  const unsigned day = *date.day;
  if (day < 1 || day > DaysInMonth(calendar_year, *date.month)) {
    return std::nullopt;
  }
  return CalendarDate{calendar_year, *date.month, day};
}

int YearOfTime(std::int64_t seconds_since_1970) {
  using std::chrono::days;
  using std::chrono::seconds;
  const auto day = std::chrono::floor<days>(
      std::chrono::sys_seconds(seconds(seconds_since_1970)));
  return static_cast<int>(std::chrono::year_month_day(day).year());
}

std::string GermanDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u.%04u", date.day, date.month,
                date.year);
  return text;
}

}  // namespace durvo
