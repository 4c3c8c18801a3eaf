#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// Most numbers take a quicker path than the 18-digit form; it must write
// exactly what the 18-digit form writes, or step aside.
std::string ByDecimalForm(double value, int decimals) {
  char body[sizeof(NumberText)];
  return std::string(
      body, number_text_detail::FormatByDecimalForm(value, decimals, body));
}

TEST(FormatNumberTest, QuickPathWritesWhatTheDecimalFormWrites) {
  std::vector<double> values = {0.0, -0.0, 5e-324, 1e-300, -1e-9, 0.005,
                                0.015, 0.025, 0.045, 1.005, 2.675, 1.115,
                                8.345, 0.125, 0.375, 10.5, -10.5, 0.49999999,
                                0.5000001, 999999999.5, 99999999.995,
                                9999999.9949999, 1e9, 4294967295.5, 1e15,
                                123456789012.345, 1e300, -7.77};
  // Ties in every form a report meets: whole units of 0.12 DM, their euro
  // value, halves and thousandths of seconds, at every scale up to 10^12.
  for (int i = 0; i < 3000; ++i) {
    const double n = i;
    values.push_back(n * 0.12);
    values.push_back(n * 0.12 / 1.95583);
    values.push_back(n + 0.5);
    values.push_back(n / 1000.0);
    values.push_back(n * 0.005);
  }
  for (int e = 0; e <= 12; ++e) {
    const double scale = std::pow(10.0, e);
    for (double step : {0.5, 0.05, 0.005, 0.0005, 0.125, 0.49999, 0.50001}) {
      values.push_back(scale + step);
      values.push_back(scale * 7 + step);
    }
  }
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> spread(-1e7, 1e7);
  for (int i = 0; i < 20000; ++i) values.push_back(spread(random));
  for (int i = 0; i < 2000; ++i) {
    values.push_back(std::ldexp(1.0, static_cast<int>(random() % 80) - 40) *
                     static_cast<double>(random() % 1000));
  }

  int quick = 0;
  for (const double value : values) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      char body[sizeof(NumberText)];
      const std::size_t size =
          number_text_detail::FormatByInteger(value, decimals, body);
      if (size == 0) continue;
      ++quick;
      ASSERT_EQ(std::string(body, size), ByDecimalForm(value, decimals))
          << value << " with " << decimals << " decimals";
    }
  }
  // The comparison must have exercised the quick path, not only its exits.
  EXPECT_GT(quick, static_cast<int>(values.size()) * 4);
}

}  // namespace
}  // namespace durvo
