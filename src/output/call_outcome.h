#ifndef DURVO_OUTPUT_CALL_OUTCOME_H_
#define DURVO_OUTPUT_CALL_OUTCOME_H_

#include <cstddef>
#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/day_type.h"
#include "charging/charge_call.h"
#include "log/call_record.h"
#include "zones/destination.h"

namespace durvo {

// What became of one call: its record, its dates in their calendar years,
// where it went, and for a charged call its day and its charge. Every
// output is written from this alone.
struct CallOutcome {
  CallRecord record;
  // The log it came from: its place in RunFacts::logs.
  std::size_t log = 0;
  // The Mailing line's date and the closing line's, each in the calendar
  // year the run counted it into: from --jahr, or kCalendarYear without.
  CountedDate mailing_day;
  CountedDate closing_day;
  Destination destination;
  std::optional<Day> day;        // charged calls only
  std::optional<Charge> charge;  // charged calls only

  Money cost() const { return charge ? charge->cost : Money(); }
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_CALL_OUTCOME_H_
