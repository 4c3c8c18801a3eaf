#ifndef DURVO_LOG_SCAN_COUNTS_H_
#define DURVO_LOG_SCAN_COUNTS_H_

#include <cstdint>
#include <optional>

namespace durvo {

// What the scan saw of the dial-outs in a log: every one is either in the
// index, or got no connection, or got one the log does not show whole.
struct ScanCounts {
  std::int64_t dial_outs = 0;  // Dialling lines that began a dial-out
  std::int64_t indexed = 0;    // connected, and written into the index
  // Connected, but dropped: a line between the Dialling line and its
  // Connected line, or a log that ends right after the Dialling line.
  std::int64_t dropped = 0;
  // The log line (counted from 1) of the first dropped dial-out's Dialling
  // line.
  std::optional<std::int64_t> first_dropped_line;

  std::int64_t not_connected() const { return dial_outs - indexed - dropped; }

  ScanCounts& operator+=(const ScanCounts& other) {
    dial_outs += other.dial_outs;
    indexed += other.indexed;
    dropped += other.dropped;
    if (!first_dropped_line) first_dropped_line = other.first_dropped_line;
    return *this;
  }
};

}  // namespace durvo

#endif  // DURVO_LOG_SCAN_COUNTS_H_
