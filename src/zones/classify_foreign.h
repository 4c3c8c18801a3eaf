#ifndef DURVO_ZONES_CLASSIFY_FOREIGN_H_
#define DURVO_ZONES_CLASSIFY_FOREIGN_H_

#include <optional>
#include <string_view>

#include "base/zone_code.h"

namespace durvo {

// The foreign tariff zone of a country code, by its first two characters
// (a missing one counts as '0', so "1" is read as 10); nothing for a code
// that no zone lists: a code starting with 0, 49 (a call home), or above 99.
std::optional<ZoneCode> ClassifyForeign(std::string_view country_code_text);

}  // namespace durvo

#endif  // DURVO_ZONES_CLASSIFY_FOREIGN_H_
