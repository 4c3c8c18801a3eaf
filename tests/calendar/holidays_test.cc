#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace durvo {

// Failures name the dates, not their bytes.
static void PrintTo(const MonthDay& date, std::ostream* out) {
  *out << date.day << "." << date.month << ".";
}

namespace {

// "05.Apr": the way the tool's old built-in list of 1996 wrote its dates.
std::string DayAndMonth(MonthDay date) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                            "May", "Jun", "Jul", "Aug",
                                            "Sep", "Oct", "Nov", "Dec"};
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%s", date.day,
                kMonths[date.month - 1]);
  return text;
}

std::vector<MonthDay> Dates(const HolidayList& list) {
  return {list.dates.begin(),
          list.dates.begin() + static_cast<long>(list.count)};
}

std::chrono::weekday WeekdayOf(int year, MonthDay date) {
  return std::chrono::weekday{std::chrono::sys_days{
      std::chrono::year{year} / std::chrono::month{date.month} /
      std::chrono::day{date.day}}};
}

// Until 1996 the tool knew one year's holidays, written out by hand. The
// computed list of 1996 must be that list exactly: a single date more or
// less would change the charges of every run without --jahr.
TEST(NationwideHolidaysTest, Of1996AreTheOldBuiltInList) {
  const std::vector<std::string> old_list = {
      "01.Jan", "05.Apr", "07.Apr", "08.Apr", "01.May", "16.May",
      "26.May", "27.May", "03.Oct", "25.Dec", "26.Dec",
  };
  std::vector<std::string> computed;
  for (const MonthDay date : Dates(NationwideHolidays(1996))) {
    computed.push_back(DayAndMonth(date));
  }
  EXPECT_EQ(computed, old_list);
}

// Read off a calendar of each year. The years are those where the rules
// change: 17 June until 1990, 3 October from 1990 (both in 1990), the Day
// of Prayer and Repentance until 1994 (in 1994 23 November was itself a
// Wednesday, so the day is the week before), and 31 October 2017 once.
TEST(NationwideHolidaysTest, YearsWhereTheRulesChange) {
  const struct {
    int year;
    std::vector<MonthDay> dates;
  } cases[] = {
      {1989,
       {{1, 1},
        {3, 24},
        {3, 26},
        {3, 27},
        {5, 1},
        {5, 4},
        {5, 14},
        {5, 15},
        {6, 17},
        {11, 22},
        {12, 25},
        {12, 26}}},
      {1990,
       {{1, 1},
        {4, 13},
        {4, 15},
        {4, 16},
        {5, 1},
        {5, 24},
        {6, 3},
        {6, 4},
        {6, 17},
        {10, 3},
        {11, 21},
        {12, 25},
        {12, 26}}},
      {1994,
       {{1, 1},
        {4, 1},
        {4, 3},
        {4, 4},
        {5, 1},
        {5, 12},
        {5, 22},
        {5, 23},
        {10, 3},
        {11, 16},
        {12, 25},
        {12, 26}}},
      {1995,
       {{1, 1},
        {4, 14},
        {4, 16},
        {4, 17},
        {5, 1},
        {5, 25},
        {6, 4},
        {6, 5},
        {10, 3},
        {12, 25},
        {12, 26}}},
      // A leap year: Ascension on 1 June.
      {2000,
       {{1, 1},
        {4, 21},
        {4, 23},
        {4, 24},
        {5, 1},
        {6, 1},
        {6, 11},
        {6, 12},
        {10, 3},
        {12, 25},
        {12, 26}}},
      {2017,
       {{1, 1},
        {4, 14},
        {4, 16},
        {4, 17},
        {5, 1},
        {5, 25},
        {6, 4},
        {6, 5},
        {10, 3},
        {10, 31},
        {12, 25},
        {12, 26}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    const HolidayList list = NationwideHolidays(c.year);
    EXPECT_EQ(Dates(list), c.dates);
    for (const MonthDay date : c.dates) {
      EXPECT_TRUE(list.Contains(date)) << DayAndMonth(date);
    }
  }
}

TEST(NationwideHolidaysTest, ContainsNoOtherDay) {
  const HolidayList list = NationwideHolidays(1996);
  for (const MonthDay day :
       {MonthDay{1, 2}, MonthDay{4, 6}, MonthDay{6, 17}, MonthDay{10, 31},
        MonthDay{11, 20}, MonthDay{12, 24}, MonthDay{12, 31}}) {
    EXPECT_FALSE(list.Contains(day)) << DayAndMonth(day);
  }
}

TEST(EasterSundayTest, KnownDates) {
  const struct {
    int year;
    MonthDay easter;
  } cases[] = {
      {1970, {3, 29}}, {1981, {4, 19}}, {1996, {4, 7}},
      {2008, {3, 23}},  // the earliest of the years the tool knows
      {2011, {4, 24}}, {2019, {4, 21}}, {2024, {3, 31}},
      {2038, {4, 25}},  // the latest date Easter can fall on
      {2099, {4, 12}},
  };
  for (const auto& c : cases) {
    const MonthDay easter = EasterSunday(c.year);
    EXPECT_EQ(easter, c.easter) << c.year << ": " << DayAndMonth(easter)
                                << " instead of " << DayAndMonth(c.easter);
  }
}

// For every year the tool knows, each movable feast falls on its weekday,
// at its distance from Easter, and Easter within its bounds: a fault in
// counting days across months or leap years shows in some year.
TEST(NationwideHolidaysTest, MovableFeastsFallOnTheirWeekdaysEveryYear) {
  using namespace std::chrono;
  for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
    SCOPED_TRACE(year);
    const MonthDay easter = EasterSunday(year);
    const sys_days easter_day{std::chrono::year{year} / month{easter.month} /
                              day{easter.day}};
    EXPECT_EQ(weekday{easter_day}, Sunday);
    EXPECT_GE(easter, (MonthDay{3, 22}));
    EXPECT_LE(easter, (MonthDay{4, 25}));

    const HolidayList list = NationwideHolidays(year);
    for (const int offset : {-2, 0, 1, 39, 49, 50}) {
      const year_month_day feast{easter_day + days{offset}};
      const MonthDay date{static_cast<unsigned>(feast.month()),
                          static_cast<unsigned>(feast.day())};
      EXPECT_TRUE(list.Contains(date)) << "Easter " << (offset >= 0 ? "+" : "")
                                       << offset << " = " << DayAndMonth(date);
    }
    // The Day of Prayer and Repentance: a Wednesday from 16 to 22
    // November, until 1994.
    int days_of_prayer = 0;
    for (unsigned day_of_month = 16; day_of_month <= 22; ++day_of_month) {
      const MonthDay date{11, day_of_month};
      if (!list.Contains(date)) continue;
      ++days_of_prayer;
      EXPECT_EQ(WeekdayOf(year, date), Wednesday) << DayAndMonth(date);
    }
    EXPECT_EQ(days_of_prayer, year <= 1994 ? 1 : 0);
    EXPECT_EQ(list.Contains({6, 17}), year <= 1990);
    EXPECT_EQ(list.Contains({10, 3}), year >= 1990);
    EXPECT_EQ(list.Contains({10, 31}), year == 2017);
    for (const MonthDay fixed :
         {MonthDay{1, 1}, MonthDay{5, 1}, MonthDay{12, 25}, MonthDay{12, 26}}) {
      EXPECT_TRUE(list.Contains(fixed)) << DayAndMonth(fixed);
    }
  }
}

}  // namespace
}  // namespace durvo
