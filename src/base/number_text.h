#ifndef DURVO_BASE_NUMBER_TEXT_H_
#define DURVO_BASE_NUMBER_TEXT_H_

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  std::string_view view() const { return {text_.data() + begin_, size_}; }

 private:
  // Sign, the 309 integer digits of the largest double, point, decimals.
  // The figures are written behind room for the padding, which then goes
  // in front of them: the text is made in place, not copied there.
  std::array<char, kMaxWidth + 1 + 309 + 1 + kMaxDecimals> text_;
  std::size_t begin_ = 0;
  std::size_t size_ = 0;
};

namespace number_text_detail {

constexpr int kSignificantDigits = 18;

// The decimal digits of |value| in the form 0.d1d2...dn x 10^point: n
// digits, `point` of them in front of the decimal point (negative: zeros
// between the point and d1).
struct Digits {
  std::array<char, kSignificantDigits + 1> digit;  // one spare for a carry
  int count = 0;
  int point = 0;
};

inline Digits SignificantDigits(double magnitude) {
  // "d.ddddddddddddddddde+XX"
  char form[64];
  const auto written =
      std::to_chars(form, form + sizeof form, magnitude,
                    std::chars_format::scientific, kSignificantDigits - 1);
  Digits digits;
  const char* c = form;
  for (; c < written.ptr && *c != 'e'; ++c) {
    if (*c != '.') digits.digit[static_cast<std::size_t>(digits.count++)] = *c;
  }
  int exponent = 0;
  if (c < written.ptr) {
    ++c;  // 'e'
    if (c < written.ptr && *c == '+') ++c;
    std::from_chars(c, written.ptr, exponent);
  }
  digits.point = exponent + 1;
  return digits;
}

// Keeps `decimals` digits behind the point, rounding half away from zero.
inline void Round(Digits& digits, int decimals) {
  const int kept = digits.point + decimals;
  if (kept < 0) {  // far below the last decimal: zero
    digits.digit[0] = '0';
    digits.count = 1;
    digits.point = 1;
    return;
  }
  if (kept >= digits.count) return;
  const bool round_up = digits.digit[static_cast<std::size_t>(kept)] >= '5';
  digits.count = kept;
  if (!round_up) return;
  int i = kept - 1;
  for (; i >= 0 && digits.digit[static_cast<std::size_t>(i)] == '9'; --i) {
    digits.digit[static_cast<std::size_t>(i)] = '0';
  }
  if (i >= 0) {
    ++digits.digit[static_cast<std::size_t>(i)];
  } else {  // 9.99 became 10.0: one more digit in front
    std::memmove(digits.digit.data() + 1, digits.digit.data(),
                 static_cast<std::size_t>(digits.count));
    digits.digit[0] = '1';
    ++digits.count;
    ++digits.point;
  }
}

// The digit at place `k` of the text 0.d1d2...dn x 10^point, counting the
// first integer place (or the first place behind the point, for a value
// below 1) as 0; zeros outside the significant digits.
inline char DigitAt(const Digits& digits, int first_place, int k) {
  const int index = k + first_place;
  if (index < 0 || index >= digits.count) return '0';
  return digits.digit[static_cast<std::size_t>(index)];
}

// The text of `value` through its 18-digit decimal form: the rule itself,
// for any value. `body` holds at least sizeof(NumberText) characters.
inline std::size_t FormatByDecimalForm(double value, int decimals,
                                       char* body) {
  std::size_t size = 0;
  auto put = [&](char c) { body[size++] = c; };
  if (std::isnan(value)) {
    for (char c : std::string_view("Nan")) put(c);
    return size;
  }
  if (std::isinf(value)) {
    for (char c : std::string_view(value < 0 ? "-Inf" : "+Inf")) put(c);
    return size;
  }
  Digits digits = SignificantDigits(std::fabs(value));
  Round(digits, decimals);
  if (value < 0) put('-');
  // Integer part without leading zeros, a single 0 when there is none.
  const int integer_places = std::max(digits.point, 0);
  const int first_place = digits.point - integer_places;  // <= 0
  bool leading = true;
  for (int k = 0; k < integer_places; ++k) {
    const char c = DigitAt(digits, first_place, k);
    if (leading && c == '0') continue;
    leading = false;
    put(c);
  }
  if (leading) put('0');
  if (decimals > 0) {
    put('.');
    for (int k = 0; k < decimals; ++k) {
      put(DigitAt(digits, first_place, integer_places + k));
    }
  }
  return size;
}

// The same text through one multiplication and integer digits, for the
// values a report holds. Returns 0 where that cannot be sure of the rule's
// answer: |value| x 10^decimals of a billion or more, or within 1e-5 of a
// tie. Below a billion the product is off the exact one by less than 3e-7
// and the 18-digit form by less than 1e-8, so outside that margin both
// round the same way.
inline std::size_t FormatByInteger(double value, int decimals, char* body) {
  constexpr int kMostDecimals = 8;
  constexpr double kLimit = 1e9;
  constexpr double kTieMargin = 1e-5;
  if (decimals > kMostDecimals) return 0;
  constexpr std::array<std::uint32_t, kMostDecimals + 1> kPowers = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const std::uint32_t power = kPowers[static_cast<std::size_t>(decimals)];
  const double scaled = std::fabs(value) * power + 0.5;
  if (!(scaled < kLimit)) return 0;  // NaN too
  const double whole = std::floor(scaled);
  const double above = scaled - whole;
  if (above < kTieMargin || above > 1 - kTieMargin) return 0;

  auto n = static_cast<std::uint32_t>(whole);
  char digits[16];
  int count = 0;
  for (int k = 0; k < decimals; ++k, n /= 10) {
    digits[count++] = static_cast<char>('0' + n % 10);
  }
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);

  std::size_t size = 0;
  if (value < 0) body[size++] = '-';
  while (count > decimals) body[size++] = digits[--count];
  if (decimals > 0) {
    body[size++] = '.';
    while (count > 0) body[size++] = digits[--count];
  }
  return size;
}

}  // namespace number_text_detail

inline NumberText::NumberText(double value, int width, int decimals) {
  width = std::clamp(width, 0, kMaxWidth);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  char* body = text_.data() + kMaxWidth;
  std::size_t size = number_text_detail::FormatByInteger(value, decimals, body);
  if (size == 0) {
    size = number_text_detail::FormatByDecimalForm(value, decimals, body);
  }
  const std::size_t pad =
      size < static_cast<std::size_t>(width)
          ? static_cast<std::size_t>(width) - size
          : 0;
  begin_ = kMaxWidth - pad;
  std::fill_n(text_.data() + begin_, pad, ' ');
  size_ = pad + size;
}

inline std::string FormatNumber(double value, int width, int decimals) {
  return std::string(NumberText(value, width, decimals).view());
}

}  // namespace durvo

#endif  // DURVO_BASE_NUMBER_TEXT_H_
