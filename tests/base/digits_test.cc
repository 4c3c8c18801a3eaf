#include "base/digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace durvo {
namespace {

TEST(ReadDigitsTest, OnlyDigitsAndNoMoreThanAsked) {
  const struct {
    std::string text;
    std::size_t max_digits;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"0", 4, 0},
      {"0007", 4, 7},
      {"1996", 4, 1996},
      {"19960", 4, std::nullopt},
      {"99999", 5, 99999},
      {"", 4, std::nullopt},
      {" 1", 4, std::nullopt},
      {"1 ", 4, std::nullopt},
      {"-1", 4, std::nullopt},
      {"+1", 4, std::nullopt},
      {"1.5", 4, std::nullopt},
      {"/0", 2, std::nullopt},  // the characters either side of the digits
      {":9", 2, std::nullopt},
      {std::string("1\0", 2), 2, std::nullopt},
      {"\xb1", 2, std::nullopt},
      {"9999999999999999999", 19, 9999999999999999999u},
      {"99999999999999999999", 20, std::nullopt},  // beyond what fits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDigits(c.text, c.max_digits), c.value)
        << '"' << c.text << '"';
    EXPECT_EQ(IsDigits(c.text),
              !c.text.empty() &&
                  c.text.find_first_not_of("0123456789") == std::string::npos)
        << '"' << c.text << '"';
  }
}

// The pair a day, an hour or a part of a time is written with: the same
// numbers ReadDigits gives for two characters.
TEST(ReadTwoDigitsTest, AgreesWithReadDigitsOnEveryPair) {
  for (int tens = 0; tens < 256; ++tens) {
    for (int units = 0; units < 256; ++units) {
      const char pair[] = {static_cast<char>(tens), static_cast<char>(units)};
      const std::optional<std::uint64_t> read =
          ReadDigits(std::string_view(pair, 2), 2);
      const std::optional<unsigned> two = ReadTwoDigits(pair[0], pair[1]);
      ASSERT_EQ(two.has_value(), read.has_value()) << tens << " " << units;
      if (two) {
        EXPECT_EQ(*two, *read);
      }
    }
  }
  EXPECT_EQ(ReadTwoDigits('2', '4'), 24u);
}

}  // namespace
}  // namespace durvo
