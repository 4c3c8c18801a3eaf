#ifndef DURVO_CONSOLE_NUMBER_FORMAT_H_
#define DURVO_CONSOLE_NUMBER_FORMAT_H_

#include <string>

namespace durvo {

// `value` with `decimals` digits after the point, rounded half away from
// zero on its 18-significant-digit decimal form, right-justified in `width`
// characters. A longer text is returned whole, never cut.
std::string FormatNumber(double value, int width, int decimals);

}  // namespace durvo

#endif  // DURVO_CONSOLE_NUMBER_FORMAT_H_
