#include "calendar/date_range.h"

#include <gtest/gtest.h>

#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/dates.h"

namespace durvo {
namespace {

using testing::Date;

std::optional<MonthChoice> Month(unsigned month,
                                 std::optional<int> year = std::nullopt) {
  MonthChoice choice;
  choice.month = month;
  choice.year = year;
  return choice;
}

// --month goes by the month as the log writes it, so a day the log garbled
// still belongs to it; --von and --bis go by the day of the calendar, which
// a damaged date does not name.
TEST(SelectedTest, ByTheMonthWrittenAndByTheDayOfTheCalendar) {
  DateRange june;
  june.from = CalendarDate{1996, 6, 1};
  june.until = CalendarDate{1996, 6, 30};
  DateRange june_1997 = june;
  june_1997.from->year = june_1997.until->year = 1997;
  june_1997.with_year = true;
  const struct {
    const char* date;
    int year;
    std::optional<MonthChoice> month;
    DateRange range;
    bool selected;
  } cases[] = {
      {"17 Jun", 1996, std::nullopt, {}, true},
      {"3x J?n", 1996, std::nullopt, {}, true},
      {"17 Jun", 1996, Month(6), {}, true},
      {"17 Jul", 1996, Month(6), {}, false},
      {"17 JUN", 1996, Month(6), {}, false},
      {"3x Jun", 1996, Month(6), {}, true},
      {"17 Jun", 1996, std::nullopt, june, true},
      {"01 Jul", 1996, std::nullopt, june, false},
      {"31 May", 1996, std::nullopt, june, false},
      {"3x Jun", 1996, std::nullopt, june, false},
      {"31 Jun", 1996, std::nullopt, june, false},  // no such day
      {"17 Jun", 1996, Month(7), june, false},
      {"17 Jun", 1997, std::nullopt, june_1997, true},
      {"17 Jun", 1996, std::nullopt, june_1997, false},
      // A month of a year holds the calls of that month counted into that
      // year, and no other year's; a month alone holds it in every year.
      {"17 Nov", 1995, Month(11, 1995), {}, true},
      {"17 Nov", 1996, Month(11, 1995), {}, false},
      {"17 Nov", 1994, Month(11, 1995), {}, false},
      {"17 Dec", 1995, Month(11, 1995), {}, false},
      {"3x Nov", 1995, Month(11, 1995), {}, true},
      {"17 Nov", 1996, Month(11), {}, true},
      {"17 Nov", 1994, Month(11), {}, true},
      // Both apply.
      {"17 Jun", 1997, Month(6, 1997), june_1997, true},
      {"17 Jun", 1997, Month(6, 1996), june_1997, false},
      {"01 Jul", 1997, Month(7, 1997), june_1997, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.year));
    EXPECT_EQ(Selected(CountedInto(Date(c.date), c.year), c.month, c.range),
              c.selected);
  }
}

// The selection's echo is German, whatever the log's abbreviation; with a
// year the month's full name, and as an option one word a shell takes.
TEST(MonthChoiceTest, ShownInGermanAndAsAnOptionToTypeAgain) {
  const struct {
    std::optional<MonthChoice> month;
    const char* shown;
    const char* option;
  } cases[] = {
      {Month(11), "Nov", "--month Nov"},
      {Month(12), "Dez", "--month Dez"},
      {Month(3), "M\xC3\xA4r", "--month M\xC3\xA4r"},
      {Month(5), "Mai", "--month Mai"},
      {Month(10), "Okt", "--month Okt"},
      {Month(6), "Jun", "--month Jun"},
      {Month(12, 1995), "Dezember 1995", "--month 1995-12"},
      {Month(3, 2000), "M\xC3\xA4rz 2000", "--month 2000-03"},
      {Month(1, 1970), "Januar 1970", "--month 1970-01"},
      {Month(9, 2099), "September 2099", "--month 2099-09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.month->Shown(), c.shown);
    EXPECT_EQ(c.month->AsOption(), c.option);
  }
}

}  // namespace
}  // namespace durvo
