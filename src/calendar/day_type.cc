#include "calendar/day_type.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/calendar_date.h"

namespace durvo {
namespace {

// Indexed by DayType, which counts from Tuesday.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

// 0 Sunday ... 6 Saturday. Months are counted from March, so that the leap
// day falls at the end of the year it belongs to.
unsigned WeekdayFromSunday(unsigned d, unsigned m, unsigned y) {
  std::int64_t month = m;
  std::int64_t year = y;
  if (m < 3) {
    month += 10;
    year -= 1;
  } else {
    month -= 2;
  }
  const std::int64_t c = year / 100;
  const std::int64_t r = year % 100;
  const std::int64_t s = (26 * month - 2) / 10 + d + r + r / 4 + c / 4 - 2 * c;
  return static_cast<unsigned>(((s % 7) + 7) % 7);
}

}  // namespace

DayTypeCode DetermineWeekday(const LogDate& date, int year) {
  const unsigned weekday = WeekdayFromSunday(
      date.weekday_day, date.weekday_month, static_cast<unsigned>(year));
  return static_cast<DayTypeCode>((weekday + 5) % 7);
}

Day Calendar::DetermineDayType(const CountedDate& date) {
  Day day;
  day.weekday = DetermineWeekday(date.written, date.year);
  day.weekday_name = kWeekdayNames[day.weekday];
  // A holiday is a date written exactly: two digits and a month as the log
  // writes it. Anything else is a damaged date, which no holiday matches.
  if (const std::optional<CalendarDate>& when = date.date) {
    if (const int year = date.year; year != year_) {
      holidays_ = NationwideHolidays(year);
      year_ = year;
    }
    day.holiday = holidays_.Contains({when->month, when->day});
  }
  day.day_type = day.holiday ? kSaturday : day.weekday;
  return day;
}

}  // namespace durvo
