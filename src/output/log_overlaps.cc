#include "output/log_overlaps.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace durvo {
namespace {

constexpr std::uint32_t kDaySeconds = 24 * 60 * 60;

// A moment of a log's calls: the day, and the second of it.
struct Moment {
  CalendarDate day;
  std::uint32_t second = 0;

  friend auto operator<=>(const Moment&, const Moment&) = default;
};

// A log's calls from its first to its last, whichever lies earlier (a log
// may run backwards).
struct Span {
  Moment begin;
  Moment end;
  std::size_t log = 0;
};

std::optional<Span> SpanOf(const LogFacts& log, std::size_t place) {
  if (log.skipped != LogFacts::Skipped::kNo || log.members_together > 0 ||
      !log.first_day || !log.last_day) {
    return std::nullopt;
  }
  // A time no clock shows could be any of its day.
  const Moment first_begin{*log.first_day, log.first_time.value_or(0)};
  const Moment first_end{*log.first_day, log.first_time.value_or(kDaySeconds)};
  const Moment last_begin{*log.last_day, log.last_time.value_or(0)};
  const Moment last_end{*log.last_day, log.last_time.value_or(kDaySeconds)};
  return Span{std::min(first_begin, last_begin), std::max(first_end, last_end),
              place};
}

}  // namespace

LogOverlaps FindOverlaps(std::span<const LogFacts> logs,
                         std::size_t named_at_most) {
  std::vector<Span> spans;
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (const std::optional<Span> span = SpanOf(logs[i], i)) {
      spans.push_back(*span);
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return std::pair(a.begin, a.log) < std::pair(b.begin, b.log);
  });
  // The spans begun so far that have not ended, the one that ends first on
  // top: every one of them overlaps the next span, which begins before
  // they end.
  const auto ends_later = [&](std::size_t a, std::size_t b) {
    return spans[a].end > spans[b].end;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>,
                      decltype(ends_later)>
      open(ends_later);
  LogOverlaps overlaps;
  std::int64_t pairs = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& span = spans[i];
    while (!open.empty() && spans[open.top()].end < span.begin) open.pop();
    pairs += static_cast<std::int64_t>(open.size());
    if (overlaps.named.size() < named_at_most && !open.empty()) {
      // Named in the order the earlier spans began.
      std::priority_queue copy = open;
      std::vector<std::size_t> earlier;
      while (!copy.empty()) {
        earlier.push_back(copy.top());
        copy.pop();
      }
      std::sort(earlier.begin(), earlier.end());
      for (const std::size_t j : earlier) {
        if (overlaps.named.size() == named_at_most) break;
        const Span& other = spans[j];
        overlaps.named.push_back(
            {std::min(other.log, span.log), std::max(other.log, span.log),
             span.begin.day, std::min(other.end, span.end).day});
      }
    }
    open.push(i);
  }
  overlaps.more = pairs - static_cast<std::int64_t>(overlaps.named.size());
  return overlaps;
}

}  // namespace durvo
