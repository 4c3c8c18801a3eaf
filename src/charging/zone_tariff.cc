#include "charging/zone_tariff.h"

#include <algorithm>

#include "charging/meter_call.h"
#include "charging/charge_units.h"

namespace durvo {
namespace {

void SelectUnitLength(const HourTable& table, CallState& state) {
  if (std::optional<std::size_t> hour =
          TariffHour(state.HourTens, state.HourUnits)) {
    state.UnitLength = table[*hour];
  } else if (!IsUsableUnitLength(state.UnitLength)) {
    // No earlier call has left a unit length to keep. The dearest rate of
    // the table charges the call, so that the total never understates it.
    state.UnitLength = *std::min_element(table.begin(), table.end());
  }
}

}  // namespace

std::optional<std::size_t> TariffHour(char tens, char units) {
  const char last_units = tens == '2' ? '4' : '9';
  if (tens < '0' || tens > '2' || units < '0' || units > last_units) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(tens - '0') * 10 +
         static_cast<std::size_t>(units - '0');
}

void ZoneTariff::Charge(CallState& state) const {
  if (IsWorkingDay(state.DayType)) {
    WorkdayTariff(state);
  } else {
    WeekendTariff(state);
  }
}

void ZoneTariff::WorkdayTariff(CallState& state) const {
  SelectUnitLength(workday, state);
  state.DayTypeName = "Werktag";
  MeterCall(state);
}

void ZoneTariff::WeekendTariff(CallState& state) const {
  SelectUnitLength(weekend, state);
  state.DayTypeName = "Wochenende";
  MeterCall(state);
}

}  // namespace durvo
