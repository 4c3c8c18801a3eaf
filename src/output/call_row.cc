#include "output/call_row.h"

#include "base/destination_kind.h"
#include "output/call_outcome.h"
#include "output/tally.h"

namespace durvo {
namespace {

std::string_view StatusText(Destination::Kind kind) {
  switch (kind) {
    case Destination::Kind::kTariffZone:
      return "berechnet";
    case Destination::Kind::kAreaCodeMissing:
      return "vorwahl-fehlt";
    case Destination::Kind::kPassedOver:
      break;
  }
  return "uebergangen";
}

}  // namespace

CallRow RowOf(const CallOutcome& outcome) {
  const CallRecord& record = outcome.record;
  CallRow row;
  row.date = outcome.mailing_day.date;
  row.time = record.mailing_time;
  row.time_of_day = record.mailing_time_of_day;
  if (outcome.day) row.weekday = outcome.day->weekday_name;
  row.number = record.dialled_number();
  row.code = record.area_code.view();
  if (record.destination_kind != kDomestic) {
    row.code = "00";
    row.code.append(record.country_code_text);
  }
  if (const TariffZone* zone = outcome.destination.tariff_zone) {
    row.zone = zone->name;
  }
  if (outcome.charge) {
    row.tariff = outcome.charge->tariff_name;
    row.units = outcome.charge->units;
    row.sheet = outcome.charge->tariff;
    row.estimate = outcome.charge->estimate;
  }
  row.seconds = record.duration_seconds;
  row.cost_dm = outcome.cost().dm();
  row.cost_eur = ToEuro(outcome.cost());
  row.status = StatusText(outcome.destination.kind);
  return row;
}

}  // namespace durvo
