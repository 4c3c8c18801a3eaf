#include "calendar/holidays.h"

#include <algorithm>

namespace durvo {
namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 January (0) of `year` to `date`.
int DayOfYear(int year, MonthDay date) {
  // clang-format off
  constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273,
                             304, 334};
  // clang-format on
  const int leap = date.month > 2 && IsLeapYear(year) ? 1 : 0;
  return kBefore[date.month - 1] + leap + static_cast<int>(date.day) - 1;
}

MonthDay FromDayOfYear(int year, int day_of_year) {
  unsigned month = 1;
  while (month < 12 && DayOfYear(year, {month + 1, 1}) <= day_of_year) {
    ++month;
  }
  return {month,
          static_cast<unsigned>(day_of_year - DayOfYear(year, {month, 1}) + 1)};
}

MonthDay DaysAfter(int year, MonthDay date, int days) {
  return FromDayOfYear(year, DayOfYear(year, date) + days);
}

// 0 Sunday ... 6 Saturday, by Zeller's congruence.
int WeekdayFromSunday(int year, MonthDay date) {
  int month = static_cast<int>(date.month);
  if (month < 3) {
    month += 12;
    --year;
  }
  const int k = year % 100;
  const int j = year / 100;
  const int h = (static_cast<int>(date.day) + 13 * (month + 1) / 5 + k + k / 4 +
                 j / 4 + 5 * j) %
                7;  // 0 Saturday
  return (h + 6) % 7;
}

}  // namespace

bool HolidayList::Contains(MonthDay date) const {
  return std::find(dates.begin(), dates.begin() + static_cast<long>(count),
                   date) != dates.begin() + static_cast<long>(count);
}

MonthDay EasterSunday(int year) {
  // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
  const int a = year % 19;
  const int b = year / 100;
  const int c = year % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return {static_cast<unsigned>(month), static_cast<unsigned>(day)};
}

HolidayList NationwideHolidays(int year) {
  HolidayList list;
  const auto add = [&](MonthDay date) { list.dates[list.count++] = date; };
  const MonthDay easter = EasterSunday(year);
  add({1, 1});
  add(DaysAfter(year, easter, -2));  // Good Friday
  add(easter);
  add(DaysAfter(year, easter, 1));   // Easter Monday
  add(DaysAfter(year, easter, 39));  // Ascension Day
  add(DaysAfter(year, easter, 49));  // Whit Sunday
  add(DaysAfter(year, easter, 50));  // Whit Monday
  add({5, 1});
  if (year <= 1990) add({6, 17});   // Day of German Unity, in the West
  if (year >= 1990) add({10, 3});   // Day of German Unity
  if (year == 2017) add({10, 31});  // the Reformation's 500th year
  if (year <= 1994) {
    // The Day of Prayer and Repentance: the Wednesday before 23 November.
    const int back = (WeekdayFromSunday(year, {11, 23}) - 3 + 7) % 7;
    add(DaysAfter(year, {11, 23}, back == 0 ? -7 : -back));
  }
  add({12, 25});
  add({12, 26});
  // Ascension Day can fall on 1 May (2008): one date, listed once.
  const auto end = list.dates.begin() + static_cast<long>(list.count);
  std::sort(list.dates.begin(), end);
  list.count = static_cast<std::size_t>(std::unique(list.dates.begin(), end) -
                                        list.dates.begin());
  return list;
}

}  // namespace durvo
