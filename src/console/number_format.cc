/*
 * Turns a double into fixed-point text, padded with spaces on the left to a minimum width. The
 * work is done on decimal digits: std::to_chars supplies 18 of them with an exponent, and that
 * string is rounded at the last wanted decimal, filled up with zeros and split at the point. NaN
 * and infinities skip all this and get only the padding.
 */
#include "console/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace durvo {
namespace {

constexpr int kSignificantDigits = 18;

std::string PadLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text = std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
  }
  return text;
}

}  // namespace

std::string FormatNumber(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return PadLeft("Nan", width);
  if (std::isinf(value)) return PadLeft(value < 0 ? "-Inf" : "+Inf", width);

  // The 18 significant digits and the decimal exponent of |value|, as
  // "d.ddddddddddddddddde+XX".
  char form[64];
  const auto written =
      std::to_chars(form, form + sizeof form, std::fabs(value),
                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view scientific(form, static_cast<std::size_t>(written.ptr - form));
  const std::size_t e = scientific.find('e');
  std::string digits;
  digits.reserve(kSignificantDigits);
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  const char* exponent_text = scientific.data() + e + 1;
  // std::from_chars accepts a minus sign but rejects a plus.
  if (*exponent_text == '+') ++exponent_text;
  std::from_chars(exponent_text, written.ptr, exponent);

  // digits stands for 0.d1d2...d18 x 10^(exponent + 1): the first
  // `integer_digits` of them lie in front of the point.
  int integer_digits = exponent + 1;
  const int kept = integer_digits + decimals;
  // Negative when even the first digit lies beyond the place that decides the rounding: 0.0004 at
  // two decimals gives -3 + 2 = -1, so the result is zero.
  if (kept < 0) {
    digits.assign(1, '0');
    integer_digits = 1;
  } else if (kept < kSignificantDigits) {
    // With kept 0 the first digit alone decides: 0.006 at two decimals drops every digit, and the
    // carry below leaves "1" with integer_digits -1, shown as 0.01.
    const bool round_up = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (round_up) {
      int i = kept - 1;
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
        digits[static_cast<std::size_t>(i)] = '0';
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        // Only nines were kept: 9.996 at two decimals turns 999 into 1000, and the point moves one
        // place for 10.00.
        digits = "1" + digits;
        ++integer_digits;
      }
    }
  }
  // Zeros in front of a value below 1, and behind to fill the decimals.
  if (integer_digits < 0) {
    digits = std::string(static_cast<std::size_t>(-integer_digits), '0') + digits;
    integer_digits = 0;
  }
  const auto needed = static_cast<std::size_t>(integer_digits + decimals);
  if (digits.size() < needed) digits.append(needed - digits.size(), '0');

  const auto split = static_cast<std::size_t>(integer_digits);
  std::string integer_part = digits.substr(0, split);
  const std::size_t first = integer_part.find_first_not_of('0');
  // Empty for 0.5, all zeros for 0: both show a single 0.
  if (first == std::string::npos) {
    integer_part.assign(1, '0');
  } else {
    integer_part.erase(0, first);
  }

  std::string text = value < 0 ? "-" : "";
  text += integer_part;
  if (decimals > 0) {
    text += '.';
    text += digits.substr(split, static_cast<std::size_t>(decimals));
  }
  return PadLeft(std::move(text), width);
}

}  // namespace durvo
