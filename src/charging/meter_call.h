#ifndef DURVO_CHARGING_METER_CALL_H_
#define DURVO_CHARGING_METER_CALL_H_

namespace durvo {

struct CallState;

// Counts the call's charge units, prices it and writes its entry to the
// report and the console.
void MeterCall(CallState& state);

}  // namespace durvo

#endif  // DURVO_CHARGING_METER_CALL_H_
