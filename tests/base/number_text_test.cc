#include "base/number_text.h"

#include <gtest/gtest.h>

namespace durvo {
namespace {

struct NumberCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST(FormatNumberTest, RoundsHalfAwayAndPadsWithoutCutting) {
  const NumberCase cases[] = {
      {0.36, 4, 2, "0.36"},
      {12.5, 4, 2, "12.50"},       // wider than the width: written whole
      {0, 5, 0, "    0"},
      {123.5, 5, 0, "  124"},      // a tie rounds away from zero
      {124.5, 5, 0, "  125"},      // not to even
      {-2.5, 0, 0, "-3"},
      {0.125, 4, 2, "0.13"},       // exact binary tie
      {0.285, 4, 2, "0.28"},       // 0.28499999999999998 on 18 digits
      {1234.5, 4, 2, "1234.50"},
      {99999, 5, 0, "99999"},
      {9.995, 0, 2, "9.99"},       // 9.99499999999999993
      {9.9951, 0, 2, "10.00"},     // carry into a new integer digit
      {0.004, 4, 2, "0.00"},
      {0.006, 4, 2, "0.01"},
      {0.0004, 4, 2, "0.00"},
      {3 * 0.12, 4, 2, "0.36"},    // 0.35999999999999999 on 18 digits
      {84 * 0.12, 4, 2, "10.08"},
      {1e20, 0, 0, "100000000000000000000"},
      {7, 3, 1, "7.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(FormatNumberTest, EighteenDigitFormDecidesTies) {
  // 0.1 + 0.2 is 0.30000000000000004441: its 18-digit form ends ...0444,
  // so the rounding at the 17th decimal goes down.
  EXPECT_EQ(FormatNumber(0.1 + 0.2, 0, 16), "0.3000000000000000");
  // 1.0000000000000000555 has the 18-digit form 1.00000000000000006.
  EXPECT_EQ(FormatNumber(1.0 + 1e-16 * 0.555, 0, 2), "1.00");
}

}  // namespace
}  // namespace durvo
