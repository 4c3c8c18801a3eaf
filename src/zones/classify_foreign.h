#ifndef DURVO_ZONES_CLASSIFY_FOREIGN_H_
#define DURVO_ZONES_CLASSIFY_FOREIGN_H_

namespace durvo {

struct CallState;

// Narrows Zone 6 down to a foreign tariff zone by the country code; an
// unknown code leaves it at 6.
void ClassifyForeign(CallState& state);

}  // namespace durvo

#endif  // DURVO_ZONES_CLASSIFY_FOREIGN_H_
