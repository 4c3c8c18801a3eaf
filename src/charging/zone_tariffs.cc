#include "charging/zone_tariffs.h"

namespace durvo {

void ChargeCity(CallState&) {}  // not yet built
void ChargeR50(CallState&) {}  // not yet built
void ChargeR200(CallState&) {}  // not yet built
void ChargeFern(CallState&) {}  // not yet built
void ChargeEuro1(CallState&) {}  // not yet built
void ChargeEuro2(CallState&) {}  // not yet built
void ChargeUsa(CallState&) {}  // not yet built
void ChargeWelt2(CallState&) {}  // not yet built
void ChargeWelt3(CallState&) {}  // not yet built
void ChargeWelt4(CallState&) {}  // not yet built

}  // namespace durvo
