#ifndef DURVO_CALENDAR_HOLIDAYS_H_
#define DURVO_CALENDAR_HOLIDAYS_H_

#include <array>
#include <cstddef>

namespace durvo {

struct MonthDay {
  unsigned month = 0;  // 1..12
  unsigned day = 0;    // 1..31

  friend auto operator<=>(const MonthDay&, const MonthDay&) = default;
};

// The public holidays of one year, in calendar order. A fixed array: they
// are asked for every charged call, and none of that may allocate.
struct HolidayList {
  std::array<MonthDay, 16> dates{};
  std::size_t count = 0;

  bool Contains(MonthDay date) const;
};

// The first year and the last one whose holidays the tool knows.
inline constexpr int kFirstCalendarYear = 1970;
inline constexpr int kLastCalendarYear = 2099;

// Easter Sunday of `year`, by the Gregorian computus.
MonthDay EasterSunday(int year);

// Germany's nationwide public holidays of `year` (kFirstCalendarYear to
// kLastCalendarYear): New Year's Day; Good Friday, Easter Sunday and
// Monday, Ascension Day, Whit Sunday and Monday; 1 May; 17 June up to
// 1990 and 3 October from 1990; the Day of Prayer and Repentance (the
// Wednesday before 23 November) up to 1994; 31 October 2017; 25 and 26
// December.
HolidayList NationwideHolidays(int year);

}  // namespace durvo

#endif  // DURVO_CALENDAR_HOLIDAYS_H_
