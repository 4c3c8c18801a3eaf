#ifndef DURVO_BASE_DAY_TYPE_CODE_H_
#define DURVO_BASE_DAY_TYPE_CODE_H_

#include <cstdint>

namespace durvo {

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

}  // namespace durvo

#endif  // DURVO_BASE_DAY_TYPE_CODE_H_
