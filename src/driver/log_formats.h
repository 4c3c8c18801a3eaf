#ifndef DURVO_DRIVER_LOG_FORMATS_H_
#define DURVO_DRIVER_LOG_FORMATS_H_

#include <cstddef>
#include <span>
#include <string_view>

#include "driver/index_file.h"
#include "log/log_format.h"
#include "platform/line_reader.h"

namespace durvo {

// A log format as a run reads it: from a LineReader into the index file.
using RunLogFormat = LogFormat<LineReader, IndexFile>;

// The formats a run reads, one row each, in the order they are asked for
// a log: the mailer's first.
std::span<const RunLogFormat* const> LogFormats();

// Puts `format`, which must outlive every run, behind the rows there are:
// a format the tool does not ship (a test's).
void AddLogFormat(const RunLogFormat& format);

// The row of the format that reads a log whose first bytes are `head`: the
// first that recognises it, else the first row, which takes any text (a
// log the mailer wrote nothing into, or garbage, gives no calls).
std::size_t LogFormatOf(std::string_view head);

}  // namespace durvo

#endif  // DURVO_DRIVER_LOG_FORMATS_H_
