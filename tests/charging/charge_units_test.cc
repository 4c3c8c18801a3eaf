#include "charging/charge_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace durvo {
namespace {

TEST(CountUnitsTest, CountsByRepeatedSubtraction) {
  struct Case {
    double seconds;
    double unit_length;
    std::int64_t units;
  };
  const Case cases[] = {
      {0, 90, 1},
      {89, 90, 1},
      {90, 90, 2},
      {125, 90, 2},
      {7500, 90, 84},
      {12345, 240, 52},
      {26, 2.31, 12},
      {31537, 2.31, 13653},
      // Exact multiples of lengths without an exact binary form: the
      // subtraction gives one unit less than T / length + 1 at some of them.
      {26, 2.6, 10},
      {27, 2.6, 11},
      {13, 2.6, 6},
      {72, 7.2, 10},
      {36, 7.2, 6},
      {273, 5.46, 50},
      {563, 5.63, 101},
      {231, 2.31, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.seconds << " s at " << c.unit_length);
    EXPECT_EQ(CountUnits(c.seconds, c.unit_length), c.units);
  }
}

TEST(CountUnitsTest, SubtractionMatchesTheFormulaForExactLengths) {
  // Every length here is a binary fraction, so each difference is exact.
  const double lengths[] = {240,  150, 120,  90,   60, 45,   30, 26, 25,
                            21.5, 20,  13.5, 12.5, 12, 11.5, 9,  5,  3};
  for (double length : lengths) {
    for (int t = 0; t <= 6039; ++t) {
      const std::int64_t expected =
          static_cast<std::int64_t>(std::floor(t / length)) + 1;
      ASSERT_EQ(CountUnits(t, length), expected) << t << " s at " << length;
    }
  }
}

}  // namespace
}  // namespace durvo
