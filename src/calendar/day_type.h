#ifndef DURVO_CALENDAR_DAY_TYPE_H_
#define DURVO_CALENDAR_DAY_TYPE_H_

namespace durvo {

struct CallState;

// The weekday of the date in state.LogLine (a date of 1996), as DayType and
// WeekdayName.
void DetermineWeekday(CallState& state);

// DetermineWeekday, then DateKey, with DayType forced to Saturday on a
// public holiday.
void DetermineDayType(CallState& state);

}  // namespace durvo

#endif  // DURVO_CALENDAR_DAY_TYPE_H_
