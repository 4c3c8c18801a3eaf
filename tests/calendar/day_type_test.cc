#include "calendar/day_type.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/day_type_code.h"
#include "calendar/dates.h"
#include "calendar/holidays.h"
#include "calendar/log_date.h"

namespace durvo {
namespace {

constexpr std::array<const char*, 7> kNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

using testing::Date;
using testing::DayMonthText;

// The tool's code of a day's weekday: its day types count from Tuesday,
// the standard library's weekdays from Sunday.
DayTypeCode DayCodeOf(std::chrono::sys_days day) {
  return static_cast<DayTypeCode>(
      (std::chrono::weekday{day}.c_encoding() + 5) % 7);
}

TEST(DayTypeTest, DatesOf1996) {
  const struct {
    const char* day_month;
    DayTypeCode day_type;
    const char* weekday_name;
    bool holiday;
  } cases[] = {
      // New Year: a holiday keeps its weekday name.
      {"01 Jan", kSaturday, "Montag", true},
      {"06 Jan", kSaturday, "Samstag", false},
      {"07 Jan", kSunday, "Sonntag", false},
      {"08 Jan", kMonday, "Montag", false},
      {"09 Jan", kTuesday, "Dienstag", false},
      {"29 Feb", kThursday, "Donnerstag", false},
      {"01 Mar", kFriday, "Freitag", false},
      {"05 Apr", kSaturday, "Freitag", true},
      {"07 Apr", kSaturday, "Sonntag", true},
      {"08 Apr", kSaturday, "Montag", true},
      {"01 May", kSaturday, "Mittwoch", true},
      {"16 May", kSaturday, "Donnerstag", true},
      {"26 May", kSaturday, "Sonntag", true},
      {"27 May", kSaturday, "Montag", true},  // Whit Monday
      {"28 May", kTuesday, "Dienstag", false},
      {"03 Oct", kSaturday, "Donnerstag", true},
      {"24 Dec", kTuesday, "Dienstag", false},
      {"25 Dec", kSaturday, "Mittwoch", true},
      {"26 Dec", kSaturday, "Donnerstag", true},
      {"31 Dec", kTuesday, "Dienstag", false},
  };
  for (const auto& c : cases) {
    const Day day = DetermineDayType(Date(c.day_month));
    EXPECT_EQ(day.day_type, c.day_type) << c.day_month;
    EXPECT_EQ(day.weekday_name, c.weekday_name) << c.day_month;
    EXPECT_EQ(kNames[day.weekday], std::string_view(c.weekday_name))
        << c.day_month;
    EXPECT_EQ(day.holiday, c.holiday) << c.day_month;
  }
}

TEST(DayTypeTest, EveryDayOf1996HasItsTrueWeekday) {
  using namespace std::chrono;
  int count = 0;
  for (sys_days day = 1996y / January / 1; day <= 1996y / December / 31;
       day += days{1}) {
    const year_month_day date{day};
    const std::string day_month = DayMonthText(date);
    const DayTypeCode expected = DayCodeOf(day);
    EXPECT_EQ(DetermineWeekday(Date(day_month)), expected) << day_month;
    const Day day_type = DetermineDayType(Date(day_month));
    EXPECT_EQ(day_type.weekday, expected) << day_month;
    EXPECT_EQ(day_type.weekday_name, kNames[expected]) << day_month;
    EXPECT_EQ(day_type.day_type, day_type.holiday ? kSaturday : expected)
        << day_month;
    ++count;
  }
  EXPECT_EQ(count, 366);
}

TEST(DayTypeTest, UnexpectedCharactersGiveADayTypeButNoHoliday) {
  const struct {
    const char* name;
    const char* day_month;
    DayTypeCode day_type;
  } cases[] = {
      // Upper case: letter sum 73, no month, used as the month as it is.
      {"JAN", "01 JAN", kFriday},
      // Lower case: letter sum 25.
      {"jan", "01 jan", kSaturday},
      // The blank has the value 32: day 325.
      {"leading blank", " 5 Jan", kWednesday},
  };
  for (const auto& c : cases) {
    const Day day = DetermineDayType(Date(c.day_month));
    EXPECT_EQ(day.day_type, c.day_type) << c.name;
    EXPECT_EQ(day.weekday, c.day_type) << c.name;
    EXPECT_EQ(day.weekday_name, kNames[c.day_type]) << c.name;
    EXPECT_FALSE(day.holiday) << c.name;
  }
}

// What a line cut short leaves of its date: blanks in the missing places.
TEST(DayTypeTest, BlankPaddedDates) {
  const Day blank = DetermineDayType(Date(""));
  EXPECT_EQ(blank.day_type, kWednesday);  // day 352, month sum 96
  EXPECT_EQ(blank.weekday_name, "Mittwoch");
  EXPECT_FALSE(blank.holiday);

  // Every cut of New Year's date short of its last letter: none of them
  // may pass for the holiday.
  const std::string_view new_year = "01 Jan";
  for (std::size_t length = 0; length < new_year.size(); ++length) {
    const std::string_view cut = new_year.substr(0, length);
    const Day day = DetermineDayType(Date(cut));
    EXPECT_FALSE(day.holiday) << '"' << cut << '"';
    EXPECT_LE(day.day_type, kMonday) << '"' << cut << '"';
    EXPECT_EQ(day.day_type, day.weekday) << '"' << cut << '"';
    EXPECT_EQ(day.weekday_name, kNames[day.weekday]) << '"' << cut << '"';
  }
  // "01 Ja" and a blank: the letter sum of July.
  EXPECT_EQ(DetermineDayType(Date("01 Ja")).day_type, kMonday);
}

// The weekday of every day of every year the tool knows, against the
// standard library's civil calendar: the congruence counts January and
// February with the year before, which goes wrong first at a century.
TEST(DayTypeTest, EveryDayOfEveryYearHasItsTrueWeekday) {
  using namespace std::chrono;
  std::vector<std::string> wrong;
  int count = 0;
  for (int y = kFirstCalendarYear; y <= kLastCalendarYear; ++y) {
    for (sys_days day = year{y} / January / 1; day <= year{y} / December / 31;
         day += days{1}) {
      const year_month_day date{day};
      const std::string day_month = DayMonthText(date);
      const DayTypeCode expected = DayCodeOf(day);
      if (DetermineWeekday(Date(day_month), y) != expected &&
          wrong.size() < 10) {
        wrong.push_back(day_month + " " + std::to_string(y));
      }
      ++count;
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_EQ(count, 47482);  // 130 years, 32 of them leap years
}

// 1 January of every year by itself, as the year count meets it first.
TEST(DayTypeTest, NewYearsDayOfEveryYear) {
  using namespace std::chrono;
  for (int y = kFirstCalendarYear; y <= kLastCalendarYear; ++y) {
    const DayTypeCode expected = DayCodeOf(year{y} / January / 1);
    EXPECT_EQ(DetermineWeekday(Date("01 Jan"), y), expected) << y;
    const Day day = DetermineDayType(Date("01 Jan"), y);
    EXPECT_TRUE(day.holiday) << y;
    EXPECT_EQ(day.weekday, expected) << y;
    EXPECT_EQ(day.day_type, kSaturday) << y;
  }
}

TEST(DayTypeTest, DatesOfOtherYears) {
  const struct {
    const char* day_month;
    int year;
    DayTypeCode day_type;
    const char* weekday_name;
    bool holiday;
  } cases[] = {
      // 1 January 1997 was a Wednesday, 2 January a Thursday.
      {"01 Jan", 1997, kSaturday, "Mittwoch", true},
      {"02 Jan", 1997, kThursday, "Donnerstag", false},
      {"02 Jan", 1999, kSaturday, "Samstag", false},
      {"17 Jun", 1989, kSaturday, "Samstag", true},
      {"17 Jun", 1988, kSaturday, "Freitag", true},
      {"17 Jun", 1991, kMonday, "Montag", false},
      {"03 Oct", 1989, kTuesday, "Dienstag", false},
      {"03 Oct", 1991, kSaturday, "Donnerstag", true},
      {"22 Nov", 1989, kSaturday, "Mittwoch", true},  // Day of Prayer
      {"22 Nov", 1995, kWednesday, "Mittwoch", false},
      {"16 Nov", 1994, kSaturday, "Mittwoch", true},
      {"23 Nov", 1994, kWednesday, "Mittwoch", false},
      {"31 Oct", 2017, kSaturday, "Dienstag", true},
      {"31 Oct", 2018, kWednesday, "Mittwoch", false},
      // Easter Monday moves: 8 April was one in 1996 only.
      {"08 Apr", 1997, kTuesday, "Dienstag", false},
      {"31 Mar", 1997, kSaturday, "Montag", true},
      {"29 Feb", 2000, kTuesday, "Dienstag", false},
      // No 29 February in 1999: a damaged date, no holiday, and a weekday
      // as the congruence gives it, that of 1 March.
      {"29 Feb", 1999, kMonday, "Montag", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.day_month) + " " + std::to_string(c.year));
    const Day day = DetermineDayType(Date(c.day_month), c.year);
    EXPECT_EQ(day.day_type, c.day_type);
    EXPECT_EQ(day.weekday_name, c.weekday_name);
    EXPECT_EQ(day.holiday, c.holiday);
  }
}

// One calendar serves a whole run and keeps the holidays of the year it
// was last asked for: a change of year must change them.
TEST(DayTypeTest, OneCalendarAcrossYears) {
  Calendar calendar;
  EXPECT_TRUE(
      calendar.DetermineDayType(CountedInto(Date("17 Jun"), 1989)).holiday);
  EXPECT_FALSE(
      calendar.DetermineDayType(CountedInto(Date("17 Jun"), 1996)).holiday);
  EXPECT_TRUE(
      calendar.DetermineDayType(CountedInto(Date("08 Apr"), 1996)).holiday);
  EXPECT_FALSE(
      calendar.DetermineDayType(CountedInto(Date("08 Apr"), 1997)).holiday);
  EXPECT_TRUE(
      calendar.DetermineDayType(CountedInto(Date("31 Mar"), 1997)).holiday);
  // A damaged date in between leaves the kept year's holidays usable.
  EXPECT_FALSE(
      calendar.DetermineDayType(CountedInto(Date("29 Feb"), 1999)).holiday);
  EXPECT_TRUE(
      calendar.DetermineDayType(CountedInto(Date("31 Mar"), 1997)).holiday);
  EXPECT_TRUE(
      calendar.DetermineDayType(CountedInto(Date("17 Jun"), 1989)).holiday);
}

}  // namespace
}  // namespace durvo
