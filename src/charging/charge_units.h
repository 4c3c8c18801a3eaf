#ifndef DURVO_CHARGING_CHARGE_UNITS_H_
#define DURVO_CHARGING_CHARGE_UNITS_H_

#include <cmath>
#include <cstdint>

namespace durvo {

// Whether `seconds` can serve as the length of a charge unit: counting by
// any other value would never end.
inline bool IsUsableUnitLength(double seconds) {
  return std::isfinite(seconds) && seconds > 0;
}

// The units that a call of `seconds` takes, counting the seconds down below
// zero: one unit at the start and one more for every full `unit_length`. It
// must be a subtraction, not a division: for lengths without an exact
// binary form (2.6, 7.2) the two differ at some exact multiples, and the
// subtraction is the rule. `unit_length` must be usable.
inline std::int64_t CountUnits(double seconds, double unit_length) {
  double remaining_seconds = seconds;
  std::int64_t units = 0;
  do {
    remaining_seconds -= unit_length;
    ++units;
  } while (remaining_seconds >= 0);
  return units;
}

}  // namespace durvo

#endif  // DURVO_CHARGING_CHARGE_UNITS_H_
