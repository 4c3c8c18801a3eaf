#ifndef DURVO_TESTS_OUTPUT_CALL_OUTCOMES_H_
#define DURVO_TESTS_OUTPUT_CALL_OUTCOMES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/destination_kind.h"
#include "base/zone_code.h"
#include "calendar/dates.h"
#include "calendar/day_type.h"
#include "charging/charge_call.h"
#include "output/call_outcome.h"
#include "support/tariffs.h"
#include "zones/destination.h"
#include "zones/zone_table.h"

namespace durvo::testing {

// The Mailing line of a call begun at hh:02:11 on `day_month`.
inline std::string MailingLine(std::string_view day_month,
                               std::string_view hour) {
  return "+ " + std::string(day_month) + " " + std::string(hour) +
         ":02:11  XENIA  Mailing to 2:2450/10";
}

// The record of a call to `number` ("0221-4711", or "00-1-212-5550123"
// abroad) of `seconds`, begun and ended on `day_month` in `hour` ("14").
inline CallRecord Record(std::string_view number, double seconds,
                         std::string_view day_month, std::string_view hour) {
  CallRecord record;
  record.mailing_line = MailingLine(day_month, hour);
  record.mailing_date = Date(day_month);
  record.mailing_time = std::string(hour) + ":02:11";
  if (const int h = (hour[0] - '0') * 10 + (hour[1] - '0'); h < 24) {
    record.mailing_time_of_day = static_cast<std::uint32_t>(h * 3600 + 131);
  }
  record.number = number;
  const std::size_t dash = number.find('-');
  if (number.starts_with("00-")) {
    record.destination_kind = kForeign;
    record.area_code = number;
    const std::size_t next = number.find('-', dash + 1);
    record.country_code_text = number.substr(dash + 1, next - dash - 1);
  } else {
    record.area_code = number.substr(0, dash);
    record.country_code_text = number;
  }
  record.hour = LineHour(hour[0], hour[1]);
  record.duration_seconds = seconds;
  record.closing_date = Date(day_month);
  return record;
}

// The outcome of `record` before it is classified, its dates counted into
// the year of a run without --jahr.
inline CallOutcome OutcomeOf(const CallRecord& record) {
  CallOutcome outcome;
  outcome.record = record;
  outcome.mailing_day = CountedInto(record.mailing_date, kCalendarYear);
  outcome.closing_day = CountedInto(record.closing_date, kCalendarYear);
  return outcome;
}

// A call charged in `zone` the way a run charges it, by the built-in tariff
// of that name: its day from the closing date, nothing in force from a call
// before.
inline CallOutcome ChargedCall(ZoneCode zone, std::string_view number,
                               double seconds,
                               std::string_view day_month = "17 Jun",
                               std::string_view hour = "14",
                               std::string_view tariff = "1996") {
  CallOutcome outcome = OutcomeOf(Record(number, seconds, day_month, hour));
  outcome.destination.kind = Destination::Kind::kTariffZone;
  outcome.destination.tariff_zone = FindTariffZone(zone);
  outcome.destination.zone = zone;
  outcome.day = DetermineDayType(outcome.record.closing_date);
  outcome.charge = ChargeCall(
      PricedBy(ShippedTariff(tariff), *outcome.destination.tariff_zone),
      *outcome.day, outcome.record.hour, seconds, /*in_force=*/Unit{});
  return outcome;
}

// A call whose area code durvo.cfg lacks.
inline CallOutcome MissingAreaCode(std::string_view number) {
  CallOutcome outcome = OutcomeOf(Record(number, 180, "17 Jun", "14"));
  outcome.destination.kind = Destination::Kind::kAreaCodeMissing;
  outcome.destination.missing_area_code = outcome.record.area_code;
  outcome.destination.zone = kAreaCodeMissing;
  return outcome;
}

// A call neither charged nor reported; `zone` is the code the
// classification ended with.
inline CallOutcome PassedOver(Destination::PassReason reason, ZoneCode zone,
                              std::string_view number) {
  CallOutcome outcome = OutcomeOf(Record(number, 180, "17 Jun", "14"));
  outcome.destination.kind = Destination::Kind::kPassedOver;
  outcome.destination.pass_reason = reason;
  outcome.destination.zone = zone;
  return outcome;
}

}  // namespace durvo::testing

#endif  // DURVO_TESTS_OUTPUT_CALL_OUTCOMES_H_
