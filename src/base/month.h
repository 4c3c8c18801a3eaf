#ifndef DURVO_BASE_MONTH_H_
#define DURVO_BASE_MONTH_H_

#include <array>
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

// 1..12 for a month written as the log writes it, exactly.
inline std::optional<unsigned> MonthNumber(std::string_view abbreviation) {
  for (unsigned i = 0; i < kMonthAbbreviations.size(); ++i) {
    if (kMonthAbbreviations[i] == abbreviation) return i + 1;
  }
  return std::nullopt;
}

}  // namespace durvo

#endif  // DURVO_BASE_MONTH_H_
