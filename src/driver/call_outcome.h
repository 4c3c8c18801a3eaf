#ifndef DURVO_DRIVER_CALL_OUTCOME_H_
#define DURVO_DRIVER_CALL_OUTCOME_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bounded_string.h"
#include "base/zone_code.h"

namespace durvo {

struct CallState;

enum class CallStatus {
  kCharged,          // a call entry in the report
  kAreaCodeMissing,  // the notice instead of an entry
  kPassedOver,       // nothing: a country code no zone lists, say
};

// What became of one call of the per-call loop, for the outputs beside the
// report (the CSV export and the summary). The call's own fields are taken
// before the dispatch, since metering empties them.
struct CallOutcome {
  BoundedString<120> mailing_line;
  BoundedString<30> number;  // the dialled number, up to its first blank
  BoundedString<120> code;   // area code, or a foreign call's country code
  ZoneCode zone = kNoZone;  // the tariff zone of a charged call
  BoundedString<255> day_type_name;
  BoundedString<255> weekday_name;
  double seconds = 0;
  std::int64_t units = 0;
  double cost = 0;
  CallStatus status = CallStatus::kPassedOver;
  bool unknown_country_code = false;  // why a foreign call was passed over

  // The Mailing line's day and month, when they are readable as a date of
  // 1996.
  std::optional<unsigned> month() const;
  std::optional<unsigned> day() const;
};

// The call's fields as ReadCallRecord and LookUpZone left them.
CallOutcome BeforeDispatch(const CallState& state);

// Completes `outcome` from what the dispatch did.
void AfterDispatch(const CallState& state, CallOutcome& outcome);

}  // namespace durvo

#endif  // DURVO_DRIVER_CALL_OUTCOME_H_
