#ifndef DURVO_BASE_MONTH_H_
#define DURVO_BASE_MONTH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace durvo {

// The months as the mailer writes them in its log lines.
inline constexpr std::array<std::string_view, 12> kMonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The months as a German reader writes them short (UTF-8): the tool's own
// texts name them so.
inline constexpr std::array<std::string_view, 12> kGermanMonthAbbreviations = {
    "Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
    "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};

// The months as a German reader writes them in full (UTF-8), as in
// "Dezember 1995".
inline constexpr std::array<std::string_view, 12> kGermanMonthNames = {
    "Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
    "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};

namespace month_detail {

// Three letters as one number: a month is looked up for every date of
// every call, several times, and twelve comparisons of numbers are cheaper
// than twelve of strings.
constexpr std::uint32_t Key(char a, char b, char c) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c));
}

inline constexpr std::array<std::uint32_t, 12> kMonthKeys = [] {
  std::array<std::uint32_t, 12> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view month = kMonthAbbreviations[i];
    keys[i] = Key(month[0], month[1], month[2]);
  }
  return keys;
}();

}  // namespace month_detail

// 1..12 for a month written as the log writes it, exactly.
inline std::optional<unsigned> MonthNumber(std::string_view abbreviation) {
  if (abbreviation.size() != 3) return std::nullopt;
  const std::uint32_t key =
      month_detail::Key(abbreviation[0], abbreviation[1], abbreviation[2]);
  for (unsigned i = 0; i < month_detail::kMonthKeys.size(); ++i) {
    if (month_detail::kMonthKeys[i] == key) return i + 1;
  }
  return std::nullopt;
}

}  // namespace durvo

#endif  // DURVO_BASE_MONTH_H_
