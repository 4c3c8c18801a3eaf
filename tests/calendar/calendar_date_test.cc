/*
 * Checks month lengths and the reading of log dates, first with picked good and bad texts, then
 * with each day of 1996. The texts pass through the Date helper, which splits them by position
 * into day and month. The full-year test takes its expected values from the standard library's
 * calendar, so an error in the tool's own month table cannot hide itself.
 */
#include "calendar/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "calendar/dates.h"

namespace durvo {
namespace {

using testing::Date;
using testing::DayMonthText;

// The century years 1900 and 2000 are tested here because the dates expected of ReadDate all lie
// in 1996.
TEST(CalendarDateTest, DaysInMonth) {
  const struct {
    unsigned year;
    unsigned month;
    unsigned days;
  } cases[] = {
      {1996, 1, 31},  {1996, 2, 29}, {1996, 4, 30},
      {1996, 6, 30},  {1996, 9, 30}, {1996, 11, 30},
      {1996, 12, 31}, {1995, 2, 28},  // not divisible by 4
      {1900, 2, 28},                  // a century
      {2000, 2, 29},                  // a fourth century
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

TEST(CalendarDateTest, ReadDate) {
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"01 Jan", CalendarDate{1996, 1, 1}},
      {"29 Feb", CalendarDate{1996, 2, 29}},  // 1996 is a leap year
      {"31 Dec", CalendarDate{1996, 12, 31}},
      {"30 Feb", std::nullopt},
      {"31 Apr", std::nullopt},
      {"32 Jan", std::nullopt},
      {"00 Jan", std::nullopt},
      {"5  Jan", std::nullopt},  // a day must be two digits
      {" 5 Jan", std::nullopt},
      {"0a Jan", std::nullopt},  // no letter values here
      {"01 jan", std::nullopt},  // months exactly as the log writes them
      {"01 JAN", std::nullopt},
      {"01 Ja", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    // Date skips the third character and leaves unreached places blank: "5  Jan" gives the day "5
    // ", and "01 Ja" a month ending in a blank.
    const std::optional<CalendarDate> read = ReadDate(Date(c.text));
    // Once both sides agree, a value in one means a value in the other, so c.date can be
    // dereferenced below.
    ASSERT_EQ(read.has_value(), c.date.has_value()) << '"' << c.text << '"';
    if (!read) continue;
    EXPECT_EQ(read->year, c.date->year) << c.text;
    EXPECT_EQ(read->month, c.date->month) << c.text;
    EXPECT_EQ(read->day, c.date->day) << c.text;
  }
}

TEST(CalendarDateTest, EveryDayOf1996Reads) {
  using namespace std::chrono;
  int count = 0;
  // Counting in sys_days carries the step over month ends, from 29 February to 1 March.
  for (sys_days day = 1996y / January / 1; day <= 1996y / December / 31;
       day += days{1}) {
    const year_month_day date{day};
    const unsigned day_of_month = static_cast<unsigned>(date.day());
    const unsigned month = static_cast<unsigned>(date.month());
    const std::string day_month = DayMonthText(date);
    const std::optional<CalendarDate> read = ReadDate(Date(day_month));
    ASSERT_TRUE(read.has_value()) << day_month;
    EXPECT_EQ(read->year, 1996u) << day_month;
    EXPECT_EQ(read->month, month) << day_month;
    EXPECT_EQ(read->day, day_of_month) << day_month;
    ++count;
  }
  // A leap year has 366 days; the count shows that the loop covered them all.
  EXPECT_EQ(count, 366);
}

}  // namespace
}  // namespace durvo
