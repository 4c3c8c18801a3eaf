#ifndef DURVO_CHARGING_TARIFF_TEXT_H_
#define DURVO_CHARGING_TARIFF_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "charging/tariff.h"

namespace durvo {

// What is wrong with a tariff file, and where: the driver says it as
// "FILE:LINE: what 'token' (hint)", quoting the token, which is the file's
// own bytes.
struct TariffTextError {
  std::size_t line = 0;  // 1-based; 0: the file as a whole
  std::string what;
  std::string token;  // the part of the line at fault; may be empty
  std::string hint;   // what would be right; may be empty
};

// Reads one tariff in the tariff file format (docs/tariff-files.md): one
// entry per line, "#" to the end of a line a comment.
std::variant<Tariff, TariffTextError> ReadTariff(std::string_view text);

// `tariff` in the same format, which ReadTariff reads back to the same
// tariff: a start for a file of one's own.
std::string TariffText(const Tariff& tariff);

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_TEXT_H_
