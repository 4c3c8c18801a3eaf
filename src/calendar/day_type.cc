#include "calendar/day_type.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/line_columns.h"
#include "calendar/calendar_date.h"

namespace durvo {
namespace {

// Indexed by DayType, which counts from Tuesday.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

struct MonthSum {
  unsigned sum;  // of the letter values of the three month characters
  unsigned month;
};

// clang-format off
constexpr std::array<MonthSum, 12> kMonthSums = {{
    {41, 1}, {29, 2}, {48, 3}, {51, 4}, {55, 5}, {61, 6},
    {59, 7}, {45, 8}, {56, 9}, {54, 10}, {67, 11}, {28, 12},
}};
// clang-format on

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

DayTypeCode DetermineWeekday(const DateText& date, int year) {
  const unsigned DayUnitsValue = LetterValue(date.day[1]);
  const unsigned CallDay = LetterValue(date.day[0]) * 10 + DayUnitsValue;
  const auto CallYear = static_cast<unsigned>(year);

  const unsigned MonthLetterValue1 = LetterValue(date.month[0]);
  const unsigned MonthLetterValue2 = LetterValue(date.month[1]);
  const unsigned MonthLetterValue3 = LetterValue(date.month[2]);
  // A sum that names no month is used as it is: garbage in, but still a
  // day type in range.
  unsigned CallMonth =
      MonthLetterValue1 + MonthLetterValue2 + MonthLetterValue3;
  for (const MonthSum& entry : kMonthSums) {
    if (entry.sum == CallMonth) {
      CallMonth = entry.month;
      break;
    }
  }
  const unsigned weekday = WeekdayFromSunday(CallDay, CallMonth, CallYear);
  return static_cast<DayTypeCode>((weekday + 5) % 7);
}

Day Calendar::DetermineDayType(const DateText& date, int year) {
  Day day;
  day.weekday = DetermineWeekday(date, year);
  day.weekday_name = kWeekdayNames[day.weekday];
  // A holiday is a date written exactly: two digits and a month as the log
  // writes it. Anything else is a damaged date, which no holiday matches.
  if (const std::optional<CalendarDate> when = ReadDate(date, year)) {
    if (year != year_) {
      holidays_ = NationwideHolidays(year);
      year_ = year;
    }
    day.holiday = holidays_.Contains({when->month, when->day});
  }
  day.day_type = day.holiday ? kSaturday : day.weekday;
  return day;
}

}  // namespace durvo
