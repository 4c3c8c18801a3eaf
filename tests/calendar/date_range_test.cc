#include "calendar/date_range.h"

#include <gtest/gtest.h>

#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/dates.h"

namespace durvo {
namespace {

using testing::Date;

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
    std::optional<unsigned> month;
    DateRange range;
    bool selected;
  } cases[] = {
      {"17 Jun", 1996, std::nullopt, {}, true},
      {"3x J?n", 1996, std::nullopt, {}, true},
      {"17 Jun", 1996, 6, {}, true},
      {"17 Jul", 1996, 6, {}, false},
      {"17 JUN", 1996, 6, {}, false},
      {"3x Jun", 1996, 6, {}, true},
      {"17 Jun", 1996, std::nullopt, june, true},
      {"01 Jul", 1996, std::nullopt, june, false},
      {"31 May", 1996, std::nullopt, june, false},
      {"3x Jun", 1996, std::nullopt, june, false},
      {"31 Jun", 1996, std::nullopt, june, false},  // no such day
      {"17 Jun", 1996, 7, june, false},
      {"17 Jun", 1997, std::nullopt, june_1997, true},
      {"17 Jun", 1996, std::nullopt, june_1997, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.year));
    EXPECT_EQ(Selected(CountedInto(Date(c.date), c.year), c.month, c.range),
              c.selected);
  }
}

}  // namespace
}  // namespace durvo
