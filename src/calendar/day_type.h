#ifndef DURVO_CALENDAR_DAY_TYPE_H_
#define DURVO_CALENDAR_DAY_TYPE_H_

#include <string_view>

#include "base/day_type_code.h"
#include "calendar/date_text.h"

namespace durvo {

// What the calendar says of a call's date.
struct Day {
  DayTypeCode weekday = kTuesday;  // counted from Tuesday, as day types are
  std::string_view weekday_name;   // German; a holiday keeps its real name
  bool holiday = false;
  // The weekday, or Saturday on a public holiday: what the tariffs go by.
  DayTypeCode day_type = kTuesday;
};

// The weekday of `date` as a date of 1996. Every character counts by its
// letter value, so a damaged date still gives a weekday, without meaning.
DayTypeCode DetermineWeekday(const DateText& date);

// The weekday, and whether `date` is one of the public holidays of 1996.
Day DetermineDayType(const DateText& date);

}  // namespace durvo

#endif  // DURVO_CALENDAR_DAY_TYPE_H_
