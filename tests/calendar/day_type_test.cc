#include "calendar/day_type.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/day_type_code.h"
#include "support/state_fixture.h"

namespace durvo {
namespace {

using testing::StateFixture;

constexpr std::array<const char*, 7> kNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

// A mailer's closing line dated `day_month` ("05 Jan").
std::string ClosingLine(std::string_view day_month) {
  return "+ " + std::string(day_month) + " 00:20:31 XEN  Connection 00:30:12";
}

class DayTypeTest : public ::testing::Test {
 protected:
  void Determine(std::string_view log_line) {
    f.state.LogLine = log_line;
    DetermineDayType(f.state);
  }

  StateFixture f;
};

TEST_F(DayTypeTest, DatesOf1996) {
  const struct {
    const char* day_month;
    int day_type;
    const char* weekday_name;
  } cases[] = {
      {"01 Jan", 4, "Montag"},  // New Year: a holiday keeps its weekday name
      {"06 Jan", 4, "Samstag"},
      {"07 Jan", 5, "Sonntag"},
      {"08 Jan", 6, "Montag"},
      {"09 Jan", 0, "Dienstag"},
      {"29 Feb", 2, "Donnerstag"},
      {"01 Mar", 3, "Freitag"},
      {"05 Apr", 4, "Freitag"},
      {"07 Apr", 4, "Sonntag"},
      {"08 Apr", 4, "Montag"},
      {"01 May", 4, "Mittwoch"},
      {"16 May", 4, "Donnerstag"},
      {"26 May", 4, "Sonntag"},
      {"27 May", 4, "Montag"},  // Whit Monday
      {"28 May", 0, "Dienstag"},
      {"03 Oct", 4, "Donnerstag"},
      {"24 Dec", 0, "Dienstag"},
      {"25 Dec", 4, "Mittwoch"},
      {"26 Dec", 4, "Donnerstag"},
      {"31 Dec", 0, "Dienstag"},
  };
  for (const auto& c : cases) {
    Determine(ClosingLine(c.day_month));
    EXPECT_EQ(f.state.DayType, c.day_type) << c.day_month;
    EXPECT_EQ(f.state.WeekdayName.str(), c.weekday_name) << c.day_month;
    const std::string day_month = c.day_month;
    EXPECT_EQ(f.state.DateKey.str(),
              day_month.substr(0, 2) + "." + day_month.substr(3))
        << c.day_month;
  }
}

// A call from 23:50 on 05 Jan to 00:20 on 06 Jan: the closing line carries
// the date, so the call counts as Saturday.
TEST_F(DayTypeTest, CallAcrossMidnightTakesTheClosingDate) {
  Determine("+ 06 Jan 00:20:31 XEN  Connection 00:30:12");
  EXPECT_EQ(f.state.DayType, kSaturday);
  EXPECT_EQ(f.state.WeekdayName.str(), "Samstag");
}

TEST_F(DayTypeTest, EveryDayOf1996HasItsTrueWeekday) {
  using namespace std::chrono;
  constexpr std::array<const char*, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun",
      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int count = 0;
  for (sys_days day = 1996y / January / 1; day <= 1996y / December / 31;
       day += days{1}) {
    const year_month_day date{day};
    char day_month[7];
    std::snprintf(day_month, sizeof day_month, "%02u %s",
                  static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1]);
    f.state.LogLine = ClosingLine(day_month);
    DetermineWeekday(f.state);
    // DayType counts from Tuesday, the weekday from Sunday.
    const unsigned expected = (weekday{day}.c_encoding() + 5) % 7;
    EXPECT_EQ(f.state.DayType, expected) << day_month;
    EXPECT_EQ(f.state.WeekdayName.str(), kNames[expected]) << day_month;
    ++count;
  }
  EXPECT_EQ(count, 366);
}

TEST_F(DayTypeTest, UnexpectedCharactersGiveADayTypeButNoHoliday) {
  const struct {
    const char* name;
    std::string line;
    int day_type;
    const char* date_key;
  } cases[] = {
      // Upper case: letter sum 73, no month, used as the month as it is.
      {"JAN", ClosingLine("01 JAN"), 3, "01.JAN"},
      // Lower case: letter sum 25.
      {"jan", ClosingLine("01 jan"), 4, "01.jan"},
      // The blank has the value 32: day 325.
      {"leading blank", ClosingLine(" 5 Jan"), 1, " 5.Jan"},
  };
  for (const auto& c : cases) {
    Determine(c.line);
    EXPECT_EQ(f.state.DayType, c.day_type) << c.name;
    EXPECT_EQ(f.state.WeekdayName.str(), kNames[c.day_type]) << c.name;
    EXPECT_EQ(f.state.DateKey.str(), c.date_key) << c.name;
  }
}

// Columns missing from a short line count as blanks.
TEST_F(DayTypeTest, ShortLineReadsAsBlankPadded) {
  Determine("");
  EXPECT_EQ(f.state.DayType, kWednesday);  // day 352, month sum 96
  EXPECT_EQ(f.state.WeekdayName.str(), "Mittwoch");
  EXPECT_EQ(f.state.DateKey.str(), "  .   ");

  // Every cut of a New Year line short of its eighth column: none of them
  // may pass for the holiday.
  const std::string full = ClosingLine("01 Jan");
  for (std::size_t length = 1; length < 8; ++length) {
    const std::string line = full.substr(0, length);
    Determine(line);
    const std::string padded = line + std::string(8 - length, ' ');
    const std::string key = padded.substr(2, 2) + "." + padded.substr(5, 3);
    EXPECT_EQ(f.state.DateKey.str(), key) << length;
    EXPECT_LE(f.state.DayType, 6) << length;
    EXPECT_EQ(f.state.WeekdayName.str(), kNames[f.state.DayType]) << length;
  }
  // "01 Ja" and a blank: the letter sum of July.
  Determine(full.substr(0, 7));
  EXPECT_EQ(f.state.DayType, kMonday);
}

}  // namespace
}  // namespace durvo
