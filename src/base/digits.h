#ifndef DURVO_BASE_DIGITS_H_
#define DURVO_BASE_DIGITS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace durvo {

// The one reader of numbers written in decimal digits: a log's durations,
// days and hours, the options' years and dates, the figures of a tariff
// file. Letter values (line_columns.h) are another rule, for damaged text.

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is one digit or more, and nothing else.
constexpr bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The number that `text` writes when it is one to `max_digits` digits and
// nothing else; nothing otherwise. At most 19 digits, which every value
// fits.
constexpr std::optional<std::uint64_t> ReadDigits(std::string_view text,
                                                  std::size_t max_digits) {
  if (text.size() > max_digits || text.size() > 19 || !IsDigits(text)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// The number 0..99 that two digit characters write (a day, an hour, a
// part of a time); nothing where either is no digit. The form of
// ReadDigits that every call of a log asks for several times.
constexpr std::optional<unsigned> ReadTwoDigits(char tens, char units) {
  const unsigned high = static_cast<unsigned char>(tens) - unsigned{'0'};
  const unsigned low = static_cast<unsigned char>(units) - unsigned{'0'};
  if (high > 9 || low > 9) return std::nullopt;
  return high * 10 + low;
}

}  // namespace durvo

#endif  // DURVO_BASE_DIGITS_H_
