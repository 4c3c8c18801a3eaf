#ifndef DURVO_TESTS_CALENDAR_DATES_H_
#define DURVO_TESTS_CALENDAR_DATES_H_

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "calendar/log_date.h"
#include "log/read_call_record.h"

namespace durvo::testing {

// A date as a log line writes it in columns 3 to 8, "05 Jan", read as the
// log's reader reads it. Places the text does not reach are blanks, as in
// a line cut short.
inline LogDate Date(std::string_view day_month) {
  std::string line = "  ";
  line += day_month;
  return LineDate(line);
}

// How a log line writes a day of the standard library's calendar: "05 Jan".
// The month names are the tests' own, apart from the tool's table.
inline std::string DayMonthText(std::chrono::year_month_day date) {
  constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun",
      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const unsigned day = static_cast<unsigned>(date.day());
  std::string text = {static_cast<char>('0' + day / 10),
                      static_cast<char>('0' + day % 10), ' '};
  text += kMonths[static_cast<unsigned>(date.month()) - 1];
  return text;
}

}  // namespace durvo::testing

#endif  // DURVO_TESTS_CALENDAR_DATES_H_
