#include "driver/call_outcome.h"

#include "base/destination_kind.h"
#include "base/line_columns.h"
#include "base/month.h"
#include "base/zone_code.h"
#include "driver/call_state.h"
#include "log/log_columns.h"

namespace durvo {

std::optional<unsigned> CallOutcome::month() const {
  return MonthNumber(Columns(mailing_line, log_columns::kMonth, 3));
}

std::optional<unsigned> CallOutcome::day() const {
  const std::string_view digits = Columns(mailing_line, log_columns::kDay, 2);
  const auto this_month = month();
  if (!this_month || digits.size() != 2) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const unsigned value =
      10 * static_cast<unsigned>(digits[0] - '0') +
      static_cast<unsigned>(digits[1] - '0');
  if (value < 1 || value > kDaysIn1996[*this_month - 1]) return std::nullopt;
  return value;
}

CallOutcome BeforeDispatch(const CallState& state) {
  CallOutcome outcome;
  outcome.mailing_line = state.MailingLine;
  const std::string_view field = state.number_field;
  outcome.number = field.substr(0, field.find(' '));
  outcome.code = state.DestinationKind == kDomestic
                     ? state.AreaCode.view()
                     : state.CountryCodeText.view();
  outcome.seconds = state.DurationSeconds;
  return outcome;
}

void AfterDispatch(const CallState& state, CallOutcome& outcome) {
  // A charged call costs at least one unit; a notice charges nothing.
  if (state.CallCost > 0) {
    outcome.status = CallStatus::kCharged;
    outcome.zone = state.Zone;
    outcome.day_type_name = state.DayTypeName;
    outcome.weekday_name = state.WeekdayName;
    outcome.units = state.UnitCount;
    outcome.cost = state.CallCost;
  } else if (state.Zone == kAreaCodeMissing) {
    outcome.status = CallStatus::kAreaCodeMissing;
  } else {
    outcome.status = CallStatus::kPassedOver;
    outcome.unknown_country_code = state.Zone == kAusland;
  }
}

}  // namespace durvo
