#include "zones/look_up_zone.h"

#include <cstdint>

namespace durvo {
namespace {

// Binds the configuration file afresh and brings the parsed table up to
// date with it; the file is closed again afterwards.
void RefreshAreaCodes(CallState& state) {
  state.ConfigFile.Bind(state.ConfigFileName.str());
  state.AreaCodes.Refresh(state.ConfigFile);
}

}  // namespace

void CheckAreaCodeTable(CallState& state) { RefreshAreaCodes(state); }

void LookUpZone(CallState& state) {
  if (state.DestinationKind != kDomestic) {
    state.Zone = kAusland;  // the table is not consulted
    return;
  }
  RefreshAreaCodes(state);
  const KeywordLines& lines = state.AreaCodes.keyword_lines();
  const std::int64_t MatchLineNo =
      state.AreaCodes.MatchLineNo(state.AreaCode);

  if (MatchLineNo > lines.EndeLineNo) state.Zone = kAreaCodeMissing;
  // A match on the "R50", "R200", "FERN" or "ENDE" line itself passes none
  // of these tests and leaves the zone of the previous call in place.
  if (MatchLineNo < lines.R50LineNo) state.Zone = kCity;
  if (lines.R50LineNo < MatchLineNo && MatchLineNo < lines.R200LineNo) {
    state.Zone = kR50;
  }
  if (lines.R200LineNo < MatchLineNo && MatchLineNo < lines.FernLineNo) {
    state.Zone = kR200;
  }
  if (lines.FernLineNo < MatchLineNo && MatchLineNo < lines.EndeLineNo) {
    state.Zone = kFern;
  }
}

}  // namespace durvo
