#include "charging/zone_tariff.h"

#include "base/day_type_code.h"
#include "charging/meter_call.h"
#include "driver/call_state.h"

namespace durvo {
namespace {

// An hour pair that names no hour keeps the unit length of the call before;
// metering takes care of a call that has none to keep.
void SelectUnitLength(const HourTable& table, CallState& state) {
  if (std::optional<std::size_t> hour =
          TariffHour(state.HourTens, state.HourUnits)) {
    state.UnitLength = table[*hour];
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
