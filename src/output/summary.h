#ifndef DURVO_OUTPUT_SUMMARY_H_
#define DURVO_OUTPUT_SUMMARY_H_

namespace durvo {

class Console;
class Tally;
struct ScanCounts;

// Where the money went, on the console after the total (the report keeps
// its format): calls, units, time and cost by zone with a grand total,
// by month, the ten numbers that cost most, the area codes durvo.cfg
// lacks, the calls not charged and what the scan saw of the dial-outs.
// Amounts in DM, and in euro at the fixed rate, marked as converted.
void ShowSummary(Console& console, const Tally& tally, const ScanCounts& scan);

}  // namespace durvo

#endif  // DURVO_OUTPUT_SUMMARY_H_
