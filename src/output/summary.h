#ifndef DURVO_OUTPUT_SUMMARY_H_
#define DURVO_OUTPUT_SUMMARY_H_

#include "output/output.h"

namespace durvo {

class Console;
class Tally;

// Where the money went, on the console after the total (the report keeps
// its format): calls, units, time and cost by zone with a grand total,
// by month, the ten numbers and the ten calls that cost most, the area
// codes durvo.cfg lacks, the calls not charged, what the scan saw of the
// dial-outs, and the dates each log was counted with. Amounts in DM, and
// in euro at the fixed rate, marked as converted.
void ShowSummary(Console& console, const RunFacts& run);

// --summary: the summary as one of the run's outputs, shown when it is
// finished; the calls count through the run's tally.
class Summary : public Output {
 public:
  explicit Summary(Console& console) : console_(console) {}
  Status Add(const CallOutcome&) override { return Status::Ok(); }
  Status Finish(const RunFacts& run) override {
    ShowSummary(console_, run);
    return Status::Ok();
  }

 private:
  Console& console_;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_SUMMARY_H_
