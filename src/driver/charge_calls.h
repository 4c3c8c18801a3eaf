#ifndef DURVO_DRIVER_CHARGE_CALLS_H_
#define DURVO_DRIVER_CHARGE_CALLS_H_

namespace durvo {

struct Run;

// Scans every log into the index, then takes the calls from the index one
// by one, in the order of the logs: read, filter, classify, date, charge,
// and write to each output. Adds every call's cost to the run's total.
void ChargeAllCalls(Run& run);

}  // namespace durvo

#endif  // DURVO_DRIVER_CHARGE_CALLS_H_
