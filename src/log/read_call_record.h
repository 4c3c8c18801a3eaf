#ifndef DURVO_LOG_READ_CALL_RECORD_H_
#define DURVO_LOG_READ_CALL_RECORD_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/digits.h"
#include "calendar/log_date.h"
#include "log/call_record.h"
#include "log/index_record.h"

namespace durvo {

// The connection time a closing line writes, in seconds; 0 where the line
// writes none it can be read by. `damaged`: a "minutes:seconds" token
// stands there, but holds something other than digits.
struct Duration {
  double seconds = 0;
  bool damaged = false;
};
Duration ConnectionDuration(std::string_view closing_line);

// What the four lines of one index record say about the call.
CallRecord ReadCallRecord(const IndexRecord& lines);

// The date in the day and month columns of a log line, a column the line
// does not reach read as a blank.
LogDate LineDate(std::string_view line);

// The hour that two characters of a Connected line write: "00" to "24".
// Any other pair names no hour.
inline std::optional<std::uint8_t> LineHour(char tens, char units) {
  const std::optional<unsigned> hour = ReadTwoDigits(tens, units);
  if (!hour || *hour > 24) return std::nullopt;
  return static_cast<std::uint8_t>(*hour);
}

}  // namespace durvo

#endif  // DURVO_LOG_READ_CALL_RECORD_H_
