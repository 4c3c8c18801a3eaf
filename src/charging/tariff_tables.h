#ifndef DURVO_CHARGING_TARIFF_TABLES_H_
#define DURVO_CHARGING_TARIFF_TABLES_H_

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "base/day_type_code.h"
#include "base/zone_code.h"
#include "charging/zone_tariff.h"

namespace durvo {

// Seconds per charge unit of 0.12 DM. Each band runs from its first hour up
// to the next band; hour 24 counts with hours 21 to 23.

inline constexpr ZoneTariff kCityTariff{
    .workday = HourTableFromBands({{0, 240}, {2, 240}, {5, 150}, {9, 90},
                                   {12, 90}, {18, 150}, {21, 240}}),
    .weekend = HourTableFromBands({{0, 240}, {5, 150}, {21, 240}}),
};

inline constexpr ZoneTariff kR50Tariff{
    .workday = HourTableFromBands({{0, 60}, {2, 120}, {5, 45}, {9, 26},
                                   {12, 30}, {18, 45}, {21, 60}}),
    .weekend = HourTableFromBands({{0, 60}, {5, 45}, {21, 60}}),
};

inline constexpr ZoneTariff kR200Tariff{
    .workday = HourTableFromBands({{0, 30}, {2, 120}, {5, 21.5}, {9, 12},
                                   {12, 13.5}, {18, 21.5}, {21, 30}}),
    .weekend = HourTableFromBands({{0, 30}, {5, 21.5}, {21, 30}}),
};

inline constexpr ZoneTariff kFernTariff{
    .workday = HourTableFromBands({{0, 25}, {2, 120}, {5, 20}, {9, 11.5},
                                   {12, 12.5}, {18, 20}, {21, 25}}),
    .weekend = HourTableFromBands({{0, 25}, {5, 20}, {21, 25}}),
};

// The foreign day band begins at 08:00, an hour before the domestic ones.
inline constexpr ZoneTariff kEuro1Tariff{
    .workday = HourTableFromBands({{0, 9}, {8, 7.2}, {18, 9}}),
    .weekend = HourTableFromBands({{0, 9}}),
};

inline constexpr ZoneTariff kUsaTariff{
    .workday = HourTableFromBands({{0, 5.46}, {8, 5}, {18, 5.46}}),
    .weekend = HourTableFromBands({{0, 5.46}}),
};

// Zones charged alike at every hour of every day.
inline constexpr double kEuro2UnitLength = 5.63;
inline constexpr double kWelt2UnitLength = 3;
inline constexpr double kWelt3UnitLength = 2.6;
inline constexpr double kWelt4UnitLength = 2.31;

// The shortest unit of all zones, days and hours: the dearest rate there is.
inline constexpr double kDearestUnitLength = [] {
  double dearest = std::min({kEuro2UnitLength, kWelt2UnitLength,
                             kWelt3UnitLength, kWelt4UnitLength});
  for (const ZoneTariff* tariff :
       {&kCityTariff, &kR50Tariff, &kR200Tariff, &kFernTariff, &kEuro1Tariff,
        &kUsaTariff}) {
    for (const HourTable* table : {&tariff->workday, &tariff->weekend}) {
      dearest = std::min(dearest, *std::min_element(table->begin(),
                                                    table->end()));
    }
  }
  return dearest;
}();

// What a call is charged by when it has no usable unit length (an hour that
// names no tariff hour, and no earlier call that left one): the shortest
// unit that its zone charges on its day type, so that the total never
// understates the call. A zone without a tariff of its own gets the dearest
// unit of all.
constexpr double DearestUnitLength(ZoneCode zone, std::uint16_t day_type) {
  const ZoneTariff* tariff = nullptr;
  switch (zone) {
    case kCity: tariff = &kCityTariff; break;
    case kR50: tariff = &kR50Tariff; break;
    case kR200: tariff = &kR200Tariff; break;
    case kFern: tariff = &kFernTariff; break;
    case kEuro1: tariff = &kEuro1Tariff; break;
    case kUsa: tariff = &kUsaTariff; break;
    case kEuro2: return kEuro2UnitLength;
    case kWelt2: return kWelt2UnitLength;
    case kWelt3: return kWelt3UnitLength;
    case kWelt4: return kWelt4UnitLength;
    default: return kDearestUnitLength;
  }
  const HourTable& table =
      IsWorkingDay(day_type) ? tariff->workday : tariff->weekend;
  return *std::min_element(table.begin(), table.end());
}

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_TABLES_H_
