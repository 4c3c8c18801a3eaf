#ifndef DURVO_ZONES_DESTINATION_H_
#define DURVO_ZONES_DESTINATION_H_

#include "base/bounded_string.h"
#include "base/zone_code.h"
#include "zones/zone_table.h"

namespace durvo {

// Where a call went, as far as the charges go.
struct Destination {
  enum class Kind {
    kTariffZone,       // charged in `tariff_zone`
    kAreaCodeMissing,  // durvo.cfg lacks the area code: a notice instead
    kPassedOver,       // neither charged nor reported
  };
  enum class PassReason {
    kNone,
    kNoZone,              // no zone at all yet: the user is asked to report it
    kUnknownCountryCode,  // no foreign zone lists the country code
    kLeftOverZone,        // a foreign zone left behind by the call before
  };

  Kind kind = Kind::kPassedOver;
  PassReason pass_reason = PassReason::kNone;
  const TariffZone* tariff_zone = nullptr;  // kTariffZone only
  BoundedString<120> missing_area_code;     // kAreaCodeMissing only
  // The zone code the classification ended with, which the next call keeps
  // when its own lookup assigns none.
  ZoneCode zone = kNoZone;
};

}  // namespace durvo

#endif  // DURVO_ZONES_DESTINATION_H_
