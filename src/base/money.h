#ifndef DURVO_BASE_MONEY_H_
#define DURVO_BASE_MONEY_H_

#include <compare>
#include <cstdint>
#include <string>

namespace durvo {

// An amount in DM, exact: counted in tenths of a pfennig, the finest step
// a unit price of the sources takes (0,121 DM from April 1998). Sums of
// such amounts are exact, where sums of doubles in DM differ in their last
// bit from the sum of the same amounts in another order.
class Money {
 public:
  constexpr Money() = default;
  static constexpr Money TenthPfennigs(std::int64_t tenths) {
    Money money;
    money.tenths_ = tenths;
    return money;
  }

  constexpr std::int64_t tenth_pfennigs() const { return tenths_; }
  // Rounded to the pfennig, half away from zero, as every output shows an
  // amount: 0,605 DM is 61 Pf.
  constexpr std::int64_t pfennigs() const {
    return tenths_ >= 0 ? (tenths_ + 5) / 10 : -((-tenths_ + 5) / 10);
  }
  // In DM as shown, to the pfennig: the figure the outputs print with two
  // decimals, and which they sum no further.
  constexpr double dm() const { return static_cast<double>(pfennigs()) / 100; }

  constexpr Money& operator+=(Money other) {
    tenths_ += other.tenths_;
    return *this;
  }
  friend constexpr Money operator+(Money a, Money b) { return a += b; }
  friend constexpr Money operator*(Money price, std::int64_t units) {
    return TenthPfennigs(price.tenths_ * units);
  }
  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  std::int64_t tenths_ = 0;
};

// "0,12", "0,121", "14,40": with `digits` decimals at least, three where
// the amount holds a tenth of a pfennig, and a decimal comma.
inline std::string GermanPrice(Money amount, unsigned digits = 2) {
  const std::int64_t tenths = amount.tenth_pfennigs();
  const std::int64_t whole = (tenths < 0 ? -tenths : tenths);
  std::string fraction = std::to_string(whole % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  while (fraction.size() > digits && fraction.back() == '0') {
    fraction.pop_back();
  }
  // Appended piece by piece: GCC 12 at -O3 takes "-" + a temporary string
  // for an overlap (-Wrestrict).
  std::string text;
  if (tenths < 0) text += '-';
  text += std::to_string(whole / 1000);
  if (!fraction.empty()) text += "," + fraction;
  return text;
}

}  // namespace durvo

#endif  // DURVO_BASE_MONEY_H_
