#ifndef DURVO_LOG_SCAN_COUNTS_H_
#define DURVO_LOG_SCAN_COUNTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace durvo {

// How many lines of a kind a log holds, and where the first few stand
// (counted from 1), for a message that names them.
struct LineList {
  static constexpr std::size_t kNamed = 3;

  std::int64_t count = 0;

  void Add(std::int64_t line) {
    if (named_ < kNamed) lines_[named_++] = line;
    ++count;
  }
  // The first lines, at most kNamed.
  std::span<const std::int64_t> first() const {
    return std::span(lines_).first(named_);
  }

 private:
  std::array<std::int64_t, kNamed> lines_{};
  std::size_t named_ = 0;
};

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
  // Calls in the index whose closing line has a damaged duration, which
  // counts as 0 seconds: their closing lines.
  LineList damaged_durations;
  // Calls whose Mailing line names a day before the call's before, by less
  // than the half year that turns a year: their Mailing lines.
  LineList backward_dates;

  std::int64_t not_connected() const { return dial_outs - indexed - dropped; }

  // The counts of several logs taken as one, without any line: a line
  // number names a line of one log only.
  void Fold(const ScanCounts& other) {
    dial_outs += other.dial_outs;
    indexed += other.indexed;
    dropped += other.dropped;
    damaged_durations.count += other.damaged_durations.count;
    backward_dates.count += other.backward_dates.count;
  }

  // The counts of several logs together; lines are named per log only.
  ScanCounts& operator+=(const ScanCounts& other) {
    dial_outs += other.dial_outs;
    indexed += other.indexed;
    dropped += other.dropped;
    if (!first_dropped_line) first_dropped_line = other.first_dropped_line;
    damaged_durations.count += other.damaged_durations.count;
    backward_dates.count += other.backward_dates.count;
    return *this;
  }
};

}  // namespace durvo

#endif  // DURVO_LOG_SCAN_COUNTS_H_
