/*
 * Turns the Zone already set in the call state into a charge, a notice or nothing. Foreign calls
 * are classified first, and the Zone looked up afterwards is the one ClassifyForeign leaves
 * behind.
 */
#include "driver/dispatch.h"

#include "charging/zone_tariff.h"
#include "driver/call_state.h"
#include "zones/classify_foreign.h"
#include "zones/report_missing_area_code.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

void Charge(const TariffZone& zone, CallState& state) {
  state.ZoneName = zone.name;
  ChargeZone(zone, state);
}

}  // namespace

void DispatchCall(CallState& state) {
  switch (state.Zone) {
    case kNoZone:
      state.console.Write("Bitte den Autor kontaktieren!");
      state.console.EndLine();
      return;
    case kAreaCodeMissing:
      ReportMissingAreaCode(state);
      return;
    case kAusland:
      ClassifyForeign(state);
      // A country code that no zone lists leaves Zone 6: passed over.
      if (const TariffZone* zone = FindTariffZone(state.Zone)) {
        Charge(*zone, state);
      }
      return;
    default:
      break;
  }
  // A foreign entry reached without the kAusland step, or a Zone with no entry, is not charged,
  // and ZoneName stays as it was.
  const TariffZone* zone = FindTariffZone(state.Zone);
  if (zone != nullptr && !zone->foreign) Charge(*zone, state);
}

}  // namespace durvo
