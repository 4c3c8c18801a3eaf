#ifndef DURVO_LOG_READ_CALL_RECORD_H_
#define DURVO_LOG_READ_CALL_RECORD_H_

#include <string_view>

#include "calendar/date_text.h"
#include "log/call_record.h"
#include "log/index_record.h"

namespace durvo {

// What the four lines of one index record say about the call.
CallRecord ReadCallRecord(const IndexRecord& lines);

// The day and month columns of a log line, blanks where it ends earlier.
DateText LineDate(std::string_view line);

}  // namespace durvo

#endif  // DURVO_LOG_READ_CALL_RECORD_H_
