#ifndef DURVO_CALENDAR_CALENDAR_DATE_H_
#define DURVO_CALENDAR_CALENDAR_DATE_H_

#include <optional>

#include "calendar/date_text.h"

namespace durvo {

// The one year the calendar knows: the log's dates carry none.
inline constexpr unsigned kCalendarYear = 1996;

struct CalendarDate {
  unsigned year = 0;
  unsigned month = 0;  // 1..12
  unsigned day = 0;    // 1..31
};

// The days of `month` (1..12) in `year`, by the Gregorian rules.
unsigned DaysInMonth(unsigned year, unsigned month);

// The date `text` names in the calendar's year, when it names one plainly:
// two digits, a month written as the log writes it, a day that month has.
std::optional<CalendarDate> ReadDate(const DateText& text);

}  // namespace durvo

#endif  // DURVO_CALENDAR_CALENDAR_DATE_H_
