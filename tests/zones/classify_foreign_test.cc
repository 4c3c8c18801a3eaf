#include "zones/classify_foreign.h"

#include <gtest/gtest.h>

#include <string>

#include "support/state_fixture.h"

namespace durvo {
namespace {

using testing::StateFixture;

class ClassifyForeignTest : public ::testing::Test {
 protected:
  void Classify(std::string_view country_code_text) {
    f.state.CountryCodeText = country_code_text;
    f.state.Zone = kAusland;
    ClassifyForeign(f.state);
  }

  StateFixture f;
};

// Short names, so that the grid below reads like the tariff sheet.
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

TEST_F(ClassifyForeignTest, EveryTwoDigitCodeAgreesWithTheGrid) {
  for (int tens = 0; tens < 10; ++tens) {
    for (int units = 0; units < 10; ++units) {
      const std::string text = {static_cast<char>('0' + tens),
                                static_cast<char>('0' + units)};
      Classify(text);
      EXPECT_EQ(f.state.CountryCode, tens * 10 + units) << text;
      EXPECT_EQ(f.state.Zone, kGrid[tens][units]) << text;
    }
  }
}

TEST_F(ClassifyForeignTest, CountryCodeFormation) {
  const struct {
    const char* text;
    int country_code;
    ZoneCode zone;
  } cases[] = {
      {"1", 10, kUsa},        // one digit: the missing place counts as 0
      {"7", 70, kWelt4},
      {"33", 33, kEuro1},
      {"352", 35, kEuro2},    // longer codes by their first two digits
      {"353", 35, kEuro2},
      {"972", 97, kWelt3},
      {"49", 49, kAusland},   // home: passed over
      {"", 0, kAusland},      // 00--...
      {"1a", 11, kUsa},       // no digit test: 'a' is 97, value 1
      {":0", 100, kAusland},  // ':' is 58, value 10
      {"A0", 170, kAusland},
      {"zz", 286, kAusland},
      {"\xff\xff", 165, kAusland},  // high bytes count as unsigned
  };
  for (const auto& c : cases) {
    Classify(c.text);
    EXPECT_EQ(f.state.CountryCode, c.country_code) << c.text;
    EXPECT_EQ(f.state.Zone, c.zone) << c.text;
  }
}

}  // namespace
}  // namespace durvo
