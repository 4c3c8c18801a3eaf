#ifndef DURVO_BASE_ZONE_CODE_H_
#define DURVO_BASE_ZONE_CODE_H_

#include <cstdint>

namespace durvo {

// The tariff zone of a call. Domestic zones come from the area-code table,
// foreign ones from the country code; kAusland is the interim value of every
// international number until its country code is classified.
enum ZoneCode : std::uint16_t {
  kNoZone = 0,
  kCity = 1,
  kR50 = 2,
  kR200 = 3,
  kFern = 4,
  kAreaCodeMissing = 5,
  kAusland = 6,
  kEuro1 = 7,
  kEuro2 = 8,
  kUsa = 9,
  kWelt2 = 10,
  kWelt3 = 11,
  kWelt4 = 12,
};

}  // namespace durvo

#endif  // DURVO_BASE_ZONE_CODE_H_
