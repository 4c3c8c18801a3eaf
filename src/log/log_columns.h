#ifndef DURVO_LOG_LOG_COLUMNS_H_
#define DURVO_LOG_LOG_COLUMNS_H_

#include <cstddef>

namespace durvo::log_columns {

// Where the mailer writes what the tool reads, in 1-based columns. Index
// records are copies of log lines, so the same columns hold there. Every
// other column is the mailer's business and is never looked at.

constexpr std::size_t kDay = 3;     // two digits
constexpr std::size_t kMonth = 6;   // "Jan" ... "Dec"
constexpr std::size_t kHour = 10;   // two digits, on the Connected line
constexpr std::size_t kEvent = 24;  // the event word and what follows it

// Within the event text of particular lines:
constexpr std::size_t kNumber = 33;       // Dialling line: the number field
constexpr std::size_t kNumberWidth = 30;  // ... of at most this many columns
constexpr std::size_t kFailed = 29;       // "failed" of a "Mail failed" line

}  // namespace durvo::log_columns

#endif  // DURVO_LOG_LOG_COLUMNS_H_
