#include "charging/charge_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "support/tariffs.h"
#include "zones/zone_table.h"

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

// The count without a loop per unit against the rule's loop, for every unit
// length of the tariffs and beyond them lengths with few bits, whose
// roundings are ties. (bench/count_units_check.cc goes up to 100,000 s.)
TEST(CountUnitsTest, CountsAsTheRuleDoesUnitByUnit) {
  std::set<double> lengths = {2.5 + 0x1p-40, 3 + 0x1p-45, 0.1, 1.0 / 3};
  for (const Tariff& tariff : ShippedTariffs()) {
    for (const double length : UnitLengthsOf(tariff)) lengths.insert(length);
  }
  for (double length : lengths) {
    for (int t = 0; t <= 3000; ++t) {
      ASSERT_EQ(CountUnits(t, length), CountUnitsOneByOne(t, length))
          << t << " s at " << length;
    }
    // The longest duration a log can write, 99,999:99 minutes.
    ASSERT_EQ(CountUnits(6'000'039, length),
              CountUnitsOneByOne(6'000'039, length))
        << length;
  }
}

// Where the rule would never end, a count still comes back.
TEST(CountUnitsTest, AbsurdDurationsEnd) {
  EXPECT_DOUBLE_EQ(static_cast<double>(CountUnits(0x1p60, 2.31)),
                   std::floor(0x1p60 / 2.31) + 1);
  EXPECT_EQ(CountUnits(1e300, 2.31), std::int64_t{1} << 62);
  EXPECT_EQ(CountUnits(INFINITY, 90), std::int64_t{1} << 62);
  EXPECT_EQ(CountUnits(NAN, 90), 1);
  EXPECT_EQ(CountUnits(-5, 90), 1);
}

}  // namespace
}  // namespace durvo
