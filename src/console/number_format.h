#ifndef DURVO_CONSOLE_NUMBER_FORMAT_H_
#define DURVO_CONSOLE_NUMBER_FORMAT_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace durvo {

// `value` with `decimals` digits after the point, rounded half away from
// zero on its 18-significant-digit decimal form, right-justified in `width`
// characters. A longer text is kept whole, never cut. The text lives in the
// object itself: numbers are formatted for every call of a long log, and
// none of them may cost a heap allocation.
class NumberText {
 public:
  // Beyond these the caller has made a mistake; they are clamped.
  static constexpr int kMaxWidth = 64;
  static constexpr int kMaxDecimals = 30;

  NumberText(double value, int width, int decimals);

  std::string_view view() const { return {text_.data(), size_}; }

 private:
  // Sign, the 309 integer digits of the largest double, point, decimals.
  std::array<char, 1 + 309 + 1 + kMaxDecimals + kMaxWidth> text_;
  std::size_t size_ = 0;
};

inline std::string FormatNumber(double value, int width, int decimals) {
  return std::string(NumberText(value, width, decimals).view());
}

}  // namespace durvo

#endif  // DURVO_CONSOLE_NUMBER_FORMAT_H_
