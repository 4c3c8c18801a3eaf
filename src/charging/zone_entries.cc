/*
 * Binds each tariff zone to one of two ways of charging: by a table, or by one fixed unit length.
 * Both settle the day type in the shared CallState first. The fixed way then stores its length
 * there and goes straight to metering.
 */
#include "charging/zone_entries.h"

#include "calendar/day_type.h"
#include "charging/meter_call.h"
#include "charging/tariff_tables.h"
#include "driver/call_state.h"

namespace durvo {
namespace {

void ChargeByTable(const ZoneTariff& tariff, CallState& state) {
  DetermineDayType(state);
  tariff.Charge(state);
}

// These zones leave DayTypeName empty: their rate is the same every day.
void ChargeFixed(double unit_length, CallState& state) {
  DetermineDayType(state);  // only for the weekday's name in the entry
  // Replaces whatever length the call before left, and must precede MeterCall, which counts by it:
  // 10 seconds at 2.6 make 4 units, 0.48 DM.
  state.UnitLength = unit_length;
  MeterCall(state);
}

}  // namespace

void ChargeCity(CallState& state) { ChargeByTable(kCityTariff, state); }
void ChargeR50(CallState& state) { ChargeByTable(kR50Tariff, state); }
void ChargeR200(CallState& state) { ChargeByTable(kR200Tariff, state); }
void ChargeFern(CallState& state) { ChargeByTable(kFernTariff, state); }
void ChargeEuro1(CallState& state) { ChargeByTable(kEuro1Tariff, state); }
void ChargeEuro2(CallState& state) { ChargeFixed(kEuro2UnitLength, state); }
void ChargeUsa(CallState& state) { ChargeByTable(kUsaTariff, state); }
void ChargeWelt2(CallState& state) { ChargeFixed(kWelt2UnitLength, state); }
void ChargeWelt3(CallState& state) { ChargeFixed(kWelt3UnitLength, state); }
void ChargeWelt4(CallState& state) { ChargeFixed(kWelt4UnitLength, state); }

}  // namespace durvo
