#include "calendar/day_type.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "base/day_type_code.h"
#include "calendar/date_text.h"
#include "calendar/dates.h"

namespace durvo {
namespace {

constexpr std::array<const char*, 7> kNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

using testing::Date;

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
  constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr",
                                                   "May", "Jun", "Jul", "Aug",
                                                   "Sep", "Oct", "Nov", "Dec"};
  int count = 0;
  for (sys_days day = 1996y / January / 1; day <= 1996y / December / 31;
       day += days{1}) {
    const year_month_day date{day};
    char day_month[7];
    std::snprintf(day_month, sizeof day_month, "%02u %s",
                  static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1]);
    // Day types count from Tuesday, the weekday from Sunday.
    const auto expected =
        static_cast<DayTypeCode>((weekday{day}.c_encoding() + 5) % 7);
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
  const Day blank = DetermineDayType(DateText{});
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

}  // namespace
}  // namespace durvo
