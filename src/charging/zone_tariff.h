#ifndef DURVO_CHARGING_ZONE_TARIFF_H_
#define DURVO_CHARGING_ZONE_TARIFF_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace durvo {

struct CallState;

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

// The table index that the two hour characters of a Connected line name:
// "00" to "24". Any other pair names no hour.
std::optional<std::size_t> TariffHour(char tens, char units);

// The tariff of a zone whose unit length depends on the day type and the
// hour: a working-day table and a weekend-and-holiday table.
struct ZoneTariff {
  HourTable workday;
  HourTable weekend;

  // Meters the call on the table of state.DayType, which the zone entry
  // has determined just before.
  void Charge(CallState& state) const;

  // Each sets UnitLength from its table by the call's hour pair, names the
  // day type in DayTypeName and meters the call. An hour pair that names no
  // hour keeps the unit length of the call charged before.
  void WorkdayTariff(CallState& state) const;
  void WeekendTariff(CallState& state) const;
};

}  // namespace durvo

#endif  // DURVO_CHARGING_ZONE_TARIFF_H_
