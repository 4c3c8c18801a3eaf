#ifndef DURVO_TESTS_CALENDAR_DATES_H_
#define DURVO_TESTS_CALENDAR_DATES_H_

#include <cstddef>
#include <string_view>

#include "calendar/date_text.h"

namespace durvo::testing {

// A date as a log line writes it in columns 3 to 8: "05 Jan". Places the
// text does not reach are blanks, as in a line cut short.
inline DateText Date(std::string_view day_month) {
  DateText date;
  for (std::size_t i = 0; i < date.day.size() && i < day_month.size(); ++i) {
    date.day[i] = day_month[i];
  }
  for (std::size_t i = 0; i < date.month.size() && 3 + i < day_month.size();
       ++i) {
    date.month[i] = day_month[3 + i];
  }
  return date;
}

}  // namespace durvo::testing

#endif  // DURVO_TESTS_CALENDAR_DATES_H_
