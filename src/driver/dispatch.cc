#include "driver/dispatch.h"

#include "charging/zone_entries.h"
#include "driver/call_state.h"
#include "zones/classify_foreign.h"
#include "zones/report_missing_area_code.h"

namespace durvo {
namespace {

void ChargeForeign(CallState& state) {
  switch (state.Zone) {
    case kEuro1: state.ZoneName = "EURO1"; ChargeEuro1(state); break;
    case kEuro2: state.ZoneName = "EURO2"; ChargeEuro2(state); break;
    case kUsa: state.ZoneName = "USA"; ChargeUsa(state); break;
    case kWelt2: state.ZoneName = "WELT2"; ChargeWelt2(state); break;
    case kWelt3: state.ZoneName = "WELT3"; ChargeWelt3(state); break;
    case kWelt4: state.ZoneName = "WELT4"; ChargeWelt4(state); break;
    default: break;  // a country code that no zone lists: passed over
  }
}

}  // namespace

void DispatchCall(CallState& state) {
  switch (state.Zone) {
    case kNoZone:
      state.console.Write("Bitte den Autor kontaktieren!");
      state.console.EndLine();
      break;
    case kCity: state.ZoneName = "CITY"; ChargeCity(state); break;
    case kR50: state.ZoneName = "R50"; ChargeR50(state); break;
    case kR200: state.ZoneName = "R200"; ChargeR200(state); break;
    case kFern: state.ZoneName = "FERN"; ChargeFern(state); break;
    case kAreaCodeMissing: ReportMissingAreaCode(state); break;
    case kAusland:
      state.ZoneName = "Ausland";
      ClassifyForeign(state);
      ChargeForeign(state);
      break;
    default:
      // A foreign zone left over from an earlier call: only a fresh
      // classification may charge at a foreign rate.
      break;
  }
}

}  // namespace durvo
