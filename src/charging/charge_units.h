#ifndef DURVO_CHARGING_CHARGE_UNITS_H_
#define DURVO_CHARGING_CHARGE_UNITS_H_

#include <bit>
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
// subtraction, with its rounding at every step, is the rule.
// `unit_length` must be usable.
inline std::int64_t CountUnitsOneByOne(double seconds, double unit_length) {
  double remaining_seconds = seconds;
  std::int64_t units = 0;
  do {
    remaining_seconds -= unit_length;
    ++units;
  } while (remaining_seconds >= 0);
  return units;
}

// The same count, without a subtraction per unit. Between two powers of
// two, low <= r < 2 low, the doubles lie a fixed spacing apart, so
// subtracting the unit length from any r there, with a result that stays
// above low, takes off the same amount each time: the unit length rounded
// to that spacing. A whole run of such subtractions is then one exact
// multiplication. Where that rounding is a tie, which goes to the even
// neighbour and so differs from r to r, and for the last steps above low,
// the subtractions are done one by one, as the rule does them.
inline std::int64_t CountUnits(double seconds, double unit_length) {
  // From 2^52 units on, a subtraction can take off nothing and the rule
  // would never end. No log holds such a call (a duration has at most
  // 99,999 minutes); the division stands in there.
  if (seconds >= 0x1p52 * unit_length) {
    const double quotient = std::floor(seconds / unit_length) + 1;
    return quotient < 0x1p62 ? static_cast<std::int64_t>(quotient)
                             : std::int64_t{1} << 62;
  }
  double remaining = seconds;
  std::int64_t units = 0;
  while (remaining >= 2 * unit_length) {
    // The binade of `remaining`, [low, 2 low), from its exponent bits:
    // `remaining` is at least 2 * unit_length, so positive and normal.
    const double low = std::bit_cast<double>(
        std::bit_cast<std::uint64_t>(remaining) & 0x7FF0000000000000u);
    const double spacing = low * 0x1p-52;
    const double next = remaining - unit_length;
    const double in_spacings = unit_length / spacing;  // exact: a power of 2
    if (next < low || in_spacings - std::floor(in_spacings) == 0.5) {
      remaining = next;
      ++units;
      continue;
    }
    // What one subtraction takes off here: at least one spacing, as the
    // unit is longer than the spacing below 2^52 units.
    const double step = remaining - next;
    // As many steps as leave the result at least one step above low: then
    // each exact difference, within half a spacing of its rounded value,
    // is above low as well, and is rounded to this binade's spacing.
    const auto room = static_cast<std::int64_t>((remaining - low) / spacing);
    const auto step_spacings = static_cast<std::int64_t>(step / spacing);
    const std::int64_t steps = room / step_spacings - 1;
    if (steps < 1) {
      remaining = next;
      ++units;
      continue;
    }
    // Exact: a multiple of the spacing, smaller than remaining - low.
    remaining -= static_cast<double>(steps) * step;
    units += steps;
  }
  do {
    remaining -= unit_length;
    ++units;
  } while (remaining >= 0);
  return units;
}

}  // namespace durvo

#endif  // DURVO_CHARGING_CHARGE_UNITS_H_
