/*
 * Settles a call's zone in two steps. The area code's line number is first compared with the
 * keyword lines, which gives a section, kAreaCodeMissing or nothing. The result, or the zone
 * carried over from the call before, then selects a tariff row, a missing-code notice or a reason
 * to pass the call over. No state is kept here: the caller hands the returned zone back in with
 * the next call.
 */
#include "zones/look_up_zone.h"

#include <cstdint>

#include "zones/area_code_index.h"
#include "zones/classify_foreign.h"

namespace durvo {

std::optional<ZoneCode> LookUpZone(DestinationKindCode kind,
                                   std::string_view area_code,
                                   const AreaCodeIndex& table) {
  if (kind != kDomestic) return kAusland;  // the table is not consulted
  const AreaCodeIndex::Match match = table.LookUp(area_code);
  const KeywordLines& lines = match.lines;
  const std::int64_t match_line_no = match.MatchLineNo;

  if (match_line_no > lines.EndeLineNo) return kAreaCodeMissing;
  if (match_line_no < lines.R50LineNo) return kCity;
  if (lines.R50LineNo < match_line_no && match_line_no < lines.R200LineNo) {
    return kR50;
  }
  if (lines.R200LineNo < match_line_no && match_line_no < lines.FernLineNo) {
    return kR200;
  }
  if (lines.FernLineNo < match_line_no && match_line_no < lines.EndeLineNo) {
    return kFern;
  }
  // A match on the "R50", "R200", "FERN" or "ENDE" line itself.
  return std::nullopt;
}

Destination ClassifyCall(DestinationKindCode kind, std::string_view area_code,
                         std::string_view country_code_text,
                         const AreaCodeIndex& table,
                         ZoneCode zone_left_behind) {
  Destination destination;
  // The switch cannot tell a carried zone from a fresh one: a carried kAusland is classified by
  // this call's own country code.
  destination.zone =
      LookUpZone(kind, area_code, table).value_or(zone_left_behind);
  switch (destination.zone) {
    case kNoZone:
      destination.pass_reason = Destination::PassReason::kNoZone;
      return destination;
    case kAreaCodeMissing:
      destination.kind = Destination::Kind::kAreaCodeMissing;
      destination.missing_area_code = area_code;
      return destination;
    case kAusland:
      // A country code that no zone lists leaves the zone at kAusland.
      destination.zone = ClassifyForeign(country_code_text).value_or(kAusland);
      if (destination.zone == kAusland) {
        destination.pass_reason = Destination::PassReason::kUnknownCountryCode;
        return destination;
      }
      break;
    default:
      // Only a fresh classification may charge at a foreign rate.
      if (const TariffZone* zone = FindTariffZone(destination.zone);
          zone == nullptr || zone->foreign) {
        destination.pass_reason = Destination::PassReason::kLeftOverZone;
        return destination;
      }
      break;
  }
  // The row is never null here: the default case has checked it, and each zone ClassifyForeign
  // returns has a row in kTariffZones.
  destination.kind = Destination::Kind::kTariffZone;
  destination.tariff_zone = FindTariffZone(destination.zone);
  return destination;
}

}  // namespace durvo
