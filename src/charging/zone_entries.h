#ifndef DURVO_CHARGING_ZONE_ENTRIES_H_
#define DURVO_CHARGING_ZONE_ENTRIES_H_

namespace durvo {

struct CallState;

// One entry per tariff zone: determines the day type, sets the unit length
// for the call and meters it.
void ChargeCity(CallState& state);
void ChargeR50(CallState& state);
void ChargeR200(CallState& state);
void ChargeFern(CallState& state);
void ChargeEuro1(CallState& state);
void ChargeEuro2(CallState& state);
void ChargeUsa(CallState& state);
void ChargeWelt2(CallState& state);
void ChargeWelt3(CallState& state);
void ChargeWelt4(CallState& state);

}  // namespace durvo

#endif  // DURVO_CHARGING_ZONE_ENTRIES_H_
