#ifndef DURVO_ZONES_ZONE_TABLE_H_
#define DURVO_ZONES_ZONE_TABLE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "base/zone_code.h"

namespace durvo {

// Seconds per charge unit for each hour of the day, 0 to 24. The hour in
// which the connection was made decides for the whole call.
using HourTable = std::array<double, 25>;

// Hours from `first_hour` up to the next band's first hour (or through
// hour 24) that share one unit length.
struct TariffBand {
  std::size_t first_hour;
  double seconds;
};

// Expands bands, listed from hour 0 in ascending order as the tariff sheet
// gives them, into a table. Bands out of order do not compile.
consteval HourTable HourTableFromBands(
    std::initializer_list<TariffBand> bands) {
  if (bands.size() == 0 || bands.begin()->first_hour != 0) {
    throw std::logic_error("the first band must begin at hour 0");
  }
  HourTable table{};
  std::size_t next_hour = 0;
  for (const TariffBand& band : bands) {
    if (band.first_hour < next_hour || band.first_hour >= table.size()) {
      throw std::logic_error("bands must ascend within hours 0 to 24");
    }
    for (std::size_t hour = band.first_hour; hour < table.size(); ++hour) {
      table[hour] = band.seconds;
    }
    next_hour = band.first_hour + 1;
  }
  return table;
}

// Seconds per charge unit of 0.12 DM: by day type and hour (a working-day
// table and a weekend-and-holiday table), or one length at every hour of
// every day.
struct UnitLengths {
  bool by_hour = false;
  HourTable workday{};
  HourTable weekend{};
  double fixed = 0;  // when not by hour
};

consteval UnitLengths ByHour(std::initializer_list<TariffBand> workday,
                             std::initializer_list<TariffBand> weekend) {
  return {.by_hour = true,
          .workday = HourTableFromBands(workday),
          .weekend = HourTableFromBands(weekend)};
}

consteval UnitLengths Fixed(double seconds) { return {.fixed = seconds}; }

// A tariff zone: everything the tool knows of it.
struct TariffZone {
  ZoneCode code;
  std::string_view name;  // as the report prints it
  // Reached through the country code of an international number. Such a
  // zone left over from the call before charges nothing: only a fresh
  // classification may charge at a foreign rate.
  bool foreign;
  UnitLengths unit_lengths;
};

// Every tariff zone, one row each, in the order of the tariff sheet; the
// summary lists them in this order too. The domestic day bands begin at
// 09:00, the foreign ones an hour earlier.
inline constexpr std::array<TariffZone, 10> kTariffZones = {{
    {kCity, "CITY", false,
     ByHour({{0, 240},
             {2, 240},
             {5, 150},
             {9, 90},
             {12, 90},
             {18, 150},
             {21, 240}},
            {{0, 240}, {5, 150}, {21, 240}})},
    {kR50, "R50", false,
     ByHour({{0, 60}, {2, 120}, {5, 45}, {9, 26}, {12, 30}, {18, 45}, {21, 60}},
            {{0, 60}, {5, 45}, {21, 60}})},
    {kR200, "R200", false,
     ByHour({{0, 30},
             {2, 120},
             {5, 21.5},
             {9, 12},
             {12, 13.5},
             {18, 21.5},
             {21, 30}},
            {{0, 30}, {5, 21.5}, {21, 30}})},
    {kFern, "FERN", false,
     ByHour({{0, 25},
             {2, 120},
             {5, 20},
             {9, 11.5},
             {12, 12.5},
             {18, 20},
             {21, 25}},
            {{0, 25}, {5, 20}, {21, 25}})},
    {kEuro1, "EURO1", true, ByHour({{0, 9}, {8, 7.2}, {18, 9}}, {{0, 9}})},
    {kEuro2, "EURO2", true, Fixed(5.63)},
    {kUsa, "USA", true, ByHour({{0, 5.46}, {8, 5}, {18, 5.46}}, {{0, 5.46}})},
    {kWelt2, "WELT2", true, Fixed(3)},
    {kWelt3, "WELT3", true, Fixed(2.6)},
    {kWelt4, "WELT4", true, Fixed(2.31)},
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
