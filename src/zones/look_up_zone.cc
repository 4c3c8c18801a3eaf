#include "zones/look_up_zone.h"

#include <cstdint>

#include "base/destination_kind.h"
#include "base/zone_code.h"
#include "driver/call_state.h"
#include "zones/area_code_table.h"

namespace durvo {
namespace {

// Binds the configuration file afresh and brings the parsed table up to
// date with it; the file is closed again afterwards.
void RefreshAreaCodes(CallState& state) {
  state.ConfigFile.Bind(state.ConfigFileName.str());
  state.area_codes->Refresh(state.ConfigFile);
}

}  // namespace

void CheckAreaCodeTable(CallState& state) { RefreshAreaCodes(state); }

void LookUpZone(CallState& state) {
  if (state.DestinationKind != kDomestic) {
    state.Zone = kAusland;  // the table is not consulted
    return;
  }
  RefreshAreaCodes(state);
  const AreaCodeTable::Match match =
      state.area_codes->LookUp(state.ConfigFile, state.AreaCode);
  const KeywordLines& lines = match.lines;
  const std::int64_t match_line_no = match.MatchLineNo;

  if (match_line_no > lines.EndeLineNo) state.Zone = kAreaCodeMissing;
  // A match on the "R50", "R200", "FERN" or "ENDE" line itself passes none
  // of these tests and leaves the zone of the previous call in place.
  if (match_line_no < lines.R50LineNo) state.Zone = kCity;
  if (lines.R50LineNo < match_line_no && match_line_no < lines.R200LineNo) {
    state.Zone = kR50;
  }
  if (lines.R200LineNo < match_line_no && match_line_no < lines.FernLineNo) {
    state.Zone = kR200;
  }
  if (lines.FernLineNo < match_line_no && match_line_no < lines.EndeLineNo) {
    state.Zone = kFern;
  }
}

}  // namespace durvo
