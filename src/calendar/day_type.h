#ifndef DURVO_CALENDAR_DAY_TYPE_H_
#define DURVO_CALENDAR_DAY_TYPE_H_

#include <string_view>

#include "base/day_type_code.h"
#include "calendar/calendar_date.h"
#include "calendar/holidays.h"
#include "calendar/log_date.h"

namespace durvo {

// What the calendar says of a call's date.
struct Day {
  DayTypeCode weekday = kTuesday;  // counted from Tuesday, as day types are
  std::string_view weekday_name;   // German; a holiday keeps its real name
  bool holiday = false;
  // The weekday, or Saturday on a public holiday: what the tariffs go by.
  DayTypeCode day_type = kTuesday;
};

// The weekday of `date` as a date of `year`, from what the weekday rule
// reads of it: a damaged date still gives a weekday, without meaning.
DayTypeCode DetermineWeekday(const LogDate& date, int year = kCalendarYear);

// The days of the years kFirstCalendarYear to kLastCalendarYear: their
// weekdays and Germany's nationwide public holidays. The holidays of the
// year last asked for are kept, since consecutive calls share a year.
class Calendar {
 public:
  // The weekday of `date` in its year, and whether it is a public holiday.
  Day DetermineDayType(const CountedDate& date);

 private:
  int year_ = 0;  // whose holidays are kept
  HolidayList holidays_;
};

// A calendar's answer for one date, for a single question.
inline Day DetermineDayType(const LogDate& date, int year = kCalendarYear) {
  return Calendar().DetermineDayType(CountedInto(date, year));
}

}  // namespace durvo

#endif  // DURVO_CALENDAR_DAY_TYPE_H_
