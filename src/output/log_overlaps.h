#ifndef DURVO_OUTPUT_LOG_OVERLAPS_H_
#define DURVO_OUTPUT_LOG_OVERLAPS_H_

#include <cstddef>
#include <span>

#include "output/output.h"

namespace durvo {

// How many pairs of overlapping logs a run names; the rest are counted.
inline constexpr std::size_t kOverlapsNamed = 5;

// The pairs of `logs` whose calls overlap in time: each log spans its first
// to its last call, by day and by the Mailing line's time (a call without
// one takes its whole day), and two overlap where each begins before the
// other ends. So a log that ends on the day the next one begins overlaps
// only where its last call came after the other's first. Logs whose calls
// are not counted, members taken together and logs without a dated call
// are left out. The first `named_at_most` pairs are named, the rest
// counted: the logs are swept in order of their first call, so many logs
// cost no comparison of each with each.
LogOverlaps FindOverlaps(std::span<const LogFacts> logs,
                         std::size_t named_at_most = kOverlapsNamed);

}  // namespace durvo

#endif  // DURVO_OUTPUT_LOG_OVERLAPS_H_
