#ifndef DURVO_CALENDAR_CALENDAR_DATE_H_
#define DURVO_CALENDAR_CALENDAR_DATE_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/log_date.h"

namespace durvo {

// The year of every date when the user names none: the log's dates carry
// none, and the tariffs are those of 1996.
inline constexpr int kCalendarYear = 1996;

struct CalendarDate {
  unsigned year = 0;
  unsigned month = 0;  // 1..12
  unsigned day = 0;    // 1..31

  // Days in calendar order.
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The days of `month` (1..12) in `year`, by the Gregorian rules.
unsigned DaysInMonth(unsigned year, unsigned month);

// Whether `day` of `month` is a day of `year`'s calendar.
inline bool IsCalendarDay(unsigned year, unsigned month, unsigned day) {
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

// The day before `date`, a valid date of a year after 0.
CalendarDate DayBefore(CalendarDate date);

// The date `date` names in `year`, when it names one plainly: two digits, a
// month written as the log writes it, a day that month has in that year.
std::optional<CalendarDate> ReadDate(const LogDate& date,
                                     int year = kCalendarYear);

// A date of the log counted into its calendar year: what every stage after
// the year count reads of a call's date, so that none reads it again.
struct CountedDate {
  LogDate written;
  int year = kCalendarYear;
  // The day of the calendar it names; nothing for a damaged date.
  std::optional<CalendarDate> date;
};

inline CountedDate CountedInto(const LogDate& written, int year) {
  return {written, year, ReadDate(written, year)};
}

// The calendar year (UTC) of a time in seconds since 1970, as file times
// and the clock give it.
int YearOfTime(std::int64_t seconds_since_1970);

// "20.09.1994"
std::string GermanDate(const CalendarDate& date);

}  // namespace durvo

#endif  // DURVO_CALENDAR_CALENDAR_DATE_H_
