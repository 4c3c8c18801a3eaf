#include "zones/classify_foreign.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/zone_code.h"

namespace durvo {
namespace {

// Short names, so that the grid below reads like the tariff sheet; xx is a
// code that no zone lists, which leaves the call in Zone 6.
constexpr ZoneCode E1 = kEuro1, E2 = kEuro2, US = kUsa, W2 = kWelt2,
                   W3 = kWelt3, W4 = kWelt4, xx = kAusland;

// The zones by tens (rows) and units (columns) of the country code, kept
// apart from the code's list by zone, so that a slip in either shows.
constexpr ZoneCode kGrid[10][10] = {
    {xx, xx, xx, xx, xx, xx, xx, xx, xx, xx},
    {US, US, US, US, US, US, US, US, US, US},
    {E2, E2, W4, W4, W4, W4, W4, W3, W4, E1},
    {E1, E1, E1, E1, E1, E2, E2, E2, E2, E1},
    {E2, E1, E1, E1, E1, E1, E1, E1, E1, xx},
    {W4, W4, W4, W4, W3, W3, W3, W3, W4, W3},
    {W4, W2, W4, W3, W2, W2, W4, W4, W4, W4},
    {W4, W4, W4, W3, W4, W4, W4, W4, E2, W4},
    {W4, W2, W2, W4, W4, W4, W4, W4, W3, W4},
    {E2, W4, E2, W4, W4, W4, W3, W3, W3, W4},
};

// What ClassifyForeign is expected to return for a zone of the tables
// here: nothing for an unlisted code.
std::optional<ZoneCode> Listed(ZoneCode zone) {
  if (zone == kAusland) return std::nullopt;
  return zone;
}

TEST(ClassifyForeignTest, EveryTwoDigitCodeAgreesWithTheGrid) {
  for (int tens = 0; tens < 10; ++tens) {
    for (int units = 0; units < 10; ++units) {
      const std::string text = {static_cast<char>('0' + tens),
                                static_cast<char>('0' + units)};
      EXPECT_EQ(ClassifyForeign(text), Listed(kGrid[tens][units])) << text;
    }
  }
}

TEST(ClassifyForeignTest, CountryCodeFormation) {
  const struct {
    const char* text;
    ZoneCode zone;
  } cases[] = {
      {"1", kUsa},    // one digit: the missing place counts as 0, so 10
      {"7", kWelt4},  // 70
      {"33", kEuro1},
      {"352", kEuro2},  // longer codes by their first two digits: 35
      {"353", kEuro2},
      {"972", kWelt3},         // 97
      {"49", kAusland},        // home: passed over
      {"", kAusland},          // 00--...: 0
      {"1a", kUsa},            // no digit test: 'a' is 97, value 1, so 11
      {":0", kAusland},        // ':' is 58, value 10: 100
      {"A0", kAusland},        // 170
      {"zz", kAusland},        // 286
      {"\xff\xff", kAusland},  // high bytes count as unsigned: 165
      {"\x91\x93", kUsa},      // 145 and 147 have the values 1 and 3: 13
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyForeign(c.text), Listed(c.zone)) << c.text;
  }
}

}  // namespace
}  // namespace durvo
