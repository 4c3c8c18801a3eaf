#ifndef DURVO_DRIVER_DISPATCH_H_
#define DURVO_DRIVER_DISPATCH_H_

namespace durvo {

struct CallState;

// Hands the call in hand to the action for its Zone: a zone entry that
// charges it, the notice for a missing area code, or the foreign
// classification followed by a foreign zone entry.
void DispatchCall(CallState& state);

}  // namespace durvo

#endif  // DURVO_DRIVER_DISPATCH_H_
