#ifndef DURVO_CALENDAR_LOG_DATE_H_
#define DURVO_CALENDAR_LOG_DATE_H_

#include <cstdint>
#include <optional>

namespace durvo {

// A date as a log line gives it, with no year, read once by the log's
// reader into what each rule of the calendar goes by. A damaged date keeps
// what the rules make of it: a weekday, but no day of the calendar.
struct LogDate {
  // The day's two digits (0..99); nothing where either is no digit.
  std::optional<std::uint8_t> day;
  // 1..12 for a month written exactly as the log writes it ("Jan").
  std::optional<std::uint8_t> month;
  // What the weekday rule reads, which knows no damage: the day from the
  // letter values of its two characters (ten times the first one's and the
  // second one's), the month from the letter sum of its three characters,
  // as the month whose name has that sum, or the sum itself.
  std::uint16_t weekday_day = 0;
  std::uint16_t weekday_month = 0;

  friend bool operator==(const LogDate&, const LogDate&) = default;
};

}  // namespace durvo

#endif  // DURVO_CALENDAR_LOG_DATE_H_
