#ifndef DURVO_CALENDAR_DATE_TEXT_H_
#define DURVO_CALENDAR_DATE_TEXT_H_

#include <array>
#include <string_view>

namespace durvo {

// A date as the mailer writes it, with no year: two characters for the day
// of the month ("05") and three for the month ("Jan" ... "Dec"). Nothing is
// checked; a place the line did not reach holds a blank.
struct DateText {
  std::array<char, 2> day = {' ', ' '};
  std::array<char, 3> month = {' ', ' ', ' '};

  std::string_view day_view() const { return {day.data(), day.size()}; }
  std::string_view month_view() const { return {month.data(), month.size()}; }
};

}  // namespace durvo

#endif  // DURVO_CALENDAR_DATE_TEXT_H_
