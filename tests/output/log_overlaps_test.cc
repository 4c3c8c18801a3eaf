// Which logs' days overlap, found in one sweep over the logs in order of
// their first calls.
#include "output/log_overlaps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace durvo {
namespace {

// A log of 1995 from its first to its last call, by month and day, its
// calls' times in seconds of the day where a clock shows one.
LogFacts Log(unsigned first_month, unsigned first_day, unsigned last_month,
             unsigned last_day,
             std::optional<std::uint32_t> first_time = std::nullopt,
             std::optional<std::uint32_t> last_time = std::nullopt) {
  LogFacts log;
  log.first_day = CalendarDate{1995, first_month, first_day};
  log.last_day = CalendarDate{1995, last_month, last_day};
  log.first_time = first_time;
  log.last_time = last_time;
  return log;
}

// "0-1 3.15..3.31": each pair named, by the logs' places, with the days it
// shares.
std::string Named(const LogOverlaps& overlaps) {
  std::string text;
  for (const LogOverlap& overlap : overlaps.named) {
    if (!text.empty()) text += ' ';
    text += std::to_string(overlap.first) + "-" +
            std::to_string(overlap.second) + " " +
            std::to_string(overlap.from.month) + "." +
            std::to_string(overlap.from.day) + ".." +
            std::to_string(overlap.to.month) + "." +
            std::to_string(overlap.to.day);
  }
  return text;
}

TEST(LogOverlapsTest, NamesThePairsWhoseCallsOverlap) {
  constexpr std::uint32_t k10 = 10 * 3600;
  constexpr std::uint32_t k14 = 14 * 3600;
  LogFacts skipped = Log(1, 1, 12, 31);
  skipped.skipped = LogFacts::Skipped::kSameAsEarlier;
  LogFacts together = Log(1, 1, 12, 31);
  together.members_together = 10;
  LogFacts undated;
  const struct {
    const char* name;
    std::vector<LogFacts> logs;
    std::string named;
  } cases[] = {
      {"one after the other", {Log(1, 1, 3, 31), Log(4, 1, 6, 30)}, ""},
      {"in part", {Log(1, 10, 3, 31), Log(3, 15, 6, 30)}, "0-1 3.15..3.31"},
      {"given in the other order",
       {Log(3, 15, 6, 30), Log(1, 10, 3, 31)},
       "0-1 3.15..3.31"},
      {"one within the other",
       {Log(1, 1, 12, 31), Log(5, 1, 5, 31)},
       "0-1 5.1..5.31"},
      {"rotated on a day, the new one's first call after the old one's last",
       {Log(1, 1, 3, 15, 0, k10), Log(3, 15, 6, 30, k14, 0)},
       ""},
      {"a day shared by their calls",
       {Log(1, 1, 3, 15, 0, k14), Log(3, 15, 6, 30, k10, 0)},
       "0-1 3.15..3.15"},
      {"a day shared, a time no clock shows",
       {Log(1, 1, 3, 15), Log(3, 15, 6, 30, k14)},
       "0-1 3.15..3.15"},
      {"a log that runs backwards spans its last to its first call",
       {Log(3, 31, 1, 10), Log(3, 15, 6, 30)},
       "0-1 3.15..3.31"},
      {"not counted, taken together, without a dated call",
       {Log(1, 1, 3, 31), skipped, together, undated},
       ""},
      {"three, the third overlapping both",
       {Log(1, 1, 1, 31), Log(2, 1, 2, 28), Log(1, 15, 2, 15)},
       "0-2 1.15..1.31 1-2 2.1..2.15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LogOverlaps overlaps = FindOverlaps(c.logs);
    EXPECT_EQ(Named(overlaps), c.named);
    EXPECT_EQ(overlaps.more, 0);
  }
}

// Many logs over the same days: the first pairs named, the rest counted,
// without comparing each log with each.
TEST(LogOverlapsTest, NamesTheFirstPairsAndCountsTheRest) {
  std::vector<LogFacts> logs;
  for (int i = 0; i < 2000; ++i) logs.push_back(Log(1, 1, 12, 31));
  const LogOverlaps overlaps = FindOverlaps(logs, 5);
  EXPECT_EQ(Named(overlaps),
            "0-1 1.1..12.31 0-2 1.1..12.31 1-2 1.1..12.31 0-3 1.1..12.31 1-3 "
            "1.1..12.31");
  EXPECT_EQ(overlaps.more, 2000 * 1999 / 2 - 5);
  // A month each, in order: no two overlap.
  std::vector<LogFacts> months;
  for (unsigned m = 1; m <= 12; ++m) months.push_back(Log(m, 1, m, 28));
  EXPECT_EQ(FindOverlaps(months).named.size(), 0u);
}

}  // namespace
}  // namespace durvo
