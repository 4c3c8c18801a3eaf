#ifndef DURVO_CALENDAR_YEAR_COUNT_H_
#define DURVO_CALENDAR_YEAR_COUNT_H_

#include <cstdint>
#include <optional>

#include "calendar/log_date.h"

namespace durvo {

// The year of each date of a log, which writes none: counted from the year
// of the log's first call, and moved on by one where the months turn back
// by half a year or more from one date to the next (December, then
// January). A date whose month cannot be read leaves the count as it is,
// and so does a step back of less than half a year, which is a log a
// little out of order rather than a new year.
class YearCount {
 public:
  explicit YearCount(int first_year) : year_(first_year) {}

  // The year of `date`, which comes after every date given before.
  int YearOf(const LogDate& date) {
    if (const std::optional<std::uint8_t> month = date.month) {
      if (last_month_ != 0 && last_month_ >= *month + 6u) ++year_;
      last_month_ = *month;
    }
    return year_;
  }

  int year() const { return year_; }

 private:
  int year_;
  unsigned last_month_ = 0;  // 1..12 of the last readable date; 0: none yet
};

}  // namespace durvo

#endif  // DURVO_CALENDAR_YEAR_COUNT_H_
