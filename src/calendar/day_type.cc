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

// The public holidays of 1996 that the tariffs know, as "DD.Mon". Whit
// Monday (27 May) is a nationwide holiday like Easter Monday and must not
// be charged at working-day rates.
constexpr std::array<std::string_view, 11> kHolidays = {
    "01.Jan", "05.Apr", "07.Apr", "08.Apr", "01.May", "16.May",
    "26.May", "27.May", "03.Oct", "25.Dec", "26.Dec",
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

DayTypeCode DetermineWeekday(const DateText& date) {
  const unsigned DayUnitsValue = LetterValue(date.day[1]);
  const unsigned CallDay = LetterValue(date.day[0]) * 10 + DayUnitsValue;
  const unsigned CallYear = kCalendarYear;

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

Day DetermineDayType(const DateText& date) {
  Day day;
  day.weekday = DetermineWeekday(date);
  day.weekday_name = kWeekdayNames[day.weekday];
  // "DD.Mon", as the holiday list writes its dates; compared exactly.
  const std::array<char, 6> key = {date.day[0],   date.day[1],   '.',
                                   date.month[0], date.month[1], date.month[2]};
  const std::string_view DateKey(key.data(), key.size());
  for (std::string_view holiday : kHolidays) {
    if (DateKey == holiday) day.holiday = true;
  }
  day.day_type = day.holiday ? kSaturday : day.weekday;
  return day;
}

}  // namespace durvo
