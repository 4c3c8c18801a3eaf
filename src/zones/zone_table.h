#ifndef DURVO_ZONES_ZONE_TABLE_H_
#define DURVO_ZONES_ZONE_TABLE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "base/zone_code.h"

namespace durvo {

// A tariff zone. Its unit lengths are the tariffs' (charging/tariff.h).
struct TariffZone {
  ZoneCode code;
  std::string_view name;  // as the report prints it
  // Reached through the country code of an international number. Such a
  // zone left over from the call before charges nothing: only a fresh
  // classification may charge at a foreign rate.
  bool foreign;
};

// Every tariff zone, one row each, in the order of the tariff sheets; the
// summary lists them in this order too.
inline constexpr std::array<TariffZone, 10> kTariffZones = {{
    {kCity, "CITY", false},
    {kR50, "R50", false},
    {kR200, "R200", false},
    {kFern, "FERN", false},
    {kEuro1, "EURO1", true},
    {kEuro2, "EURO2", true},
    {kUsa, "USA", true},
    {kWelt2, "WELT2", true},
    {kWelt3, "WELT3", true},
    {kWelt4, "WELT4", true},
}};

// The row of `code`, or nothing for a code that is no tariff zone (none
// yet, an area code missing from durvo.cfg, a foreign number not yet
// classified).
constexpr const TariffZone* FindTariffZone(ZoneCode code) {
  for (const TariffZone& zone : kTariffZones) {
    if (zone.code == code) return &zone;
  }
  return nullptr;
}

// The row's place in kTariffZones.
constexpr std::size_t TariffZoneIndex(const TariffZone& zone) {
  return static_cast<std::size_t>(&zone - kTariffZones.data());
}

}  // namespace durvo

#endif  // DURVO_ZONES_ZONE_TABLE_H_
