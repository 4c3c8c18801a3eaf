#ifndef DURVO_OUTPUT_SUMMARY_H_
#define DURVO_OUTPUT_SUMMARY_H_

#include <array>
#include <cstdint>

#include "zones/zone_table.h"

namespace durvo {

class Console;
struct CallOutcome;

// Where the money went: calls, units, time and cost by zone, calls and cost
// by the month the call began in, and the calls that were not charged.
class Summary {
 public:
  void Add(const CallOutcome& outcome);
  // The table, on the console only; the report keeps its format.
  void Show(Console& console) const;

 private:
  struct Totals {
    std::int64_t calls = 0;
    std::int64_t units = 0;
    double seconds = 0;
    double cost = 0;
  };
  std::array<Totals, kTariffZones.size()> by_zone_{};
  std::array<Totals, 13> by_month_{};  // [0]: a month the log garbled
  std::int64_t missing_area_codes_ = 0;
  std::int64_t unknown_country_codes_ = 0;
  std::int64_t passed_over_otherwise_ = 0;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_SUMMARY_H_
