#ifndef DURVO_DRIVER_ZONE_CODE_H_
#define DURVO_DRIVER_ZONE_CODE_H_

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

// Day types number the weekdays from Tuesday. Public holidays count as
// Saturday.
enum DayTypeCode : std::uint16_t {
  kTuesday = 0,
  kWednesday = 1,
  kThursday = 2,
  kFriday = 3,
  kSaturday = 4,
  kSunday = 5,
  kMonday = 6,
};

inline bool IsWorkingDay(std::uint16_t day_type) {
  return day_type <= kFriday || day_type == kMonday;
}

// Kinds of destination, from the text in front of the number's first '-'.
enum DestinationKindCode : std::uint16_t {
  kDomestic = 1,
  kForeign = 2,
};

}  // namespace durvo

#endif  // DURVO_DRIVER_ZONE_CODE_H_
