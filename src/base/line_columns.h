#ifndef DURVO_BASE_LINE_COLUMNS_H_
#define DURVO_BASE_LINE_COLUMNS_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace durvo {

// Log and table lines are read by fixed, 1-based columns. These helpers are
// the only way the program indexes into a line, so no read can leave it.

// The character in `column`, or nothing when the line is shorter.
inline std::optional<char> Column(std::string_view line, std::size_t column) {
  if (column == 0 || column > line.size()) return std::nullopt;
  return line[column - 1];
}

// Up to `count` characters from `first` on; fewer, or none, where the line
// ends earlier.
inline std::string_view Columns(std::string_view line, std::size_t first,
                                std::size_t count) {
  if (first == 0 || first > line.size()) return {};
  return line.substr(first - 1, count);
}

// Everything from `first` on.
inline std::string_view ColumnsFrom(std::string_view line, std::size_t first) {
  return Columns(line, first, std::string_view::npos);
}

// Whether the characters from `first` on begin with `word`; a line too short
// to hold the whole word does not match.
inline bool ColumnsEqual(std::string_view line, std::size_t first,
                         std::string_view word) {
  return Columns(line, first, word.size()) == word;
}

// The value 0..9 of a digit character: its code modulo 48. Any other
// character gets a value as well; the callers rely on that instead of
// testing for digits.
constexpr unsigned LetterValue(char c) {
  return static_cast<unsigned char>(c) % 48u;
}

}  // namespace durvo

#endif  // DURVO_BASE_LINE_COLUMNS_H_
