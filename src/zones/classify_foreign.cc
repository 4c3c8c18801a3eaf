#include "zones/classify_foreign.h"

#include <cstdint>

#include "base/line_columns.h"

namespace durvo {
namespace {

struct CountryCodeRange {
  std::uint16_t first;
  std::uint16_t last;
  ZoneCode zone;
};

// Country codes by their first two digits. 0-9 (a code starting with 0), 49
// (a call home) and everything above 99 stay unlisted.
// clang-format off: one zone per row group, as the tariff sheet lists them.
constexpr CountryCodeRange kForeignZones[] = {
    {29, 34, kEuro1}, {39, 39, kEuro1}, {41, 48, kEuro1},
    {20, 21, kEuro2}, {35, 38, kEuro2}, {40, 40, kEuro2}, {78, 78, kEuro2},
    {90, 90, kEuro2}, {92, 92, kEuro2},
    {10, 19, kUsa},
    {61, 61, kWelt2}, {64, 65, kWelt2}, {81, 82, kWelt2},
    {27, 27, kWelt3}, {54, 57, kWelt3}, {59, 59, kWelt3}, {63, 63, kWelt3},
    {73, 73, kWelt3}, {88, 88, kWelt3}, {96, 98, kWelt3},
    {22, 26, kWelt4}, {28, 28, kWelt4}, {50, 53, kWelt4}, {58, 58, kWelt4},
    {60, 60, kWelt4}, {62, 62, kWelt4}, {66, 72, kWelt4}, {74, 77, kWelt4},
    {79, 79, kWelt4}, {80, 80, kWelt4}, {83, 87, kWelt4}, {89, 89, kWelt4},
    {91, 91, kWelt4}, {93, 95, kWelt4}, {99, 99, kWelt4},
};
// clang-format on

// Where the country code is shorter than two characters, the missing
// places count as '0': "1" is read as 10.
unsigned CodeDigitValue(std::string_view text, std::size_t column) {
  return LetterValue(Column(text, column).value_or('0'));
}

}  // namespace

std::optional<ZoneCode> ClassifyForeign(std::string_view country_code_text) {
  const auto CountryCode =
      static_cast<std::uint16_t>(10 * CodeDigitValue(country_code_text, 1) +
                                 CodeDigitValue(country_code_text, 2));
  for (const CountryCodeRange& range : kForeignZones) {
    if (range.first <= CountryCode && CountryCode <= range.last) {
      return range.zone;
    }
  }
  return std::nullopt;
}

}  // namespace durvo
