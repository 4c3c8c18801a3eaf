#include "driver/charge_calls.h"

#include <algorithm>
#include <optional>

#include "base/month.h"
#include "calendar/calendar_date.h"
#include "calendar/year_count.h"
#include "charging/charge_call.h"
#include "driver/run.h"
#include "log/extract_calls.h"
#include "log/read_call_record.h"
#include "output/call_outcome.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

// Whether the call is one the run is to look at: with --month, only those
// whose Mailing line names that month; with --von or --bis, only those
// whose Mailing line names a day of the range (a date that cannot be read
// names none).
bool Selected(const Options& options, const CallRecord& record, int year) {
  if (options.month && record.mailing_date.month_view() !=
                           kMonthAbbreviations[*options.month - 1]) {
    return false;
  }
  if (options.range.empty()) return true;
  const std::optional<CalendarDate> date = ReadDate(record.mailing_date, year);
  return date && options.range.Contains(*date);
}

// Each output gets every call the run looks at, in index order.
void Write(Run& run, const CallOutcome& outcome) {
  run.report.Add(outcome);
  run.listing.Add(outcome);
  if (run.csv.is_open()) run.csv.Add(outcome);
  run.tally.Add(outcome);
}

}  // namespace

void ChargeAllCalls(Run& run) {
  for (std::size_t i = 0; i < run.logs.size(); ++i) {
    LogSource& log = *run.logs[i];
    if (!log.file.is_open()) log.file.OpenForReading();
    log.scan = ExtractCalls(log.file, run.index, /*append=*/i > 0);
  }
  run.index.RewindForReading();

  // Two values carry over from one call to the next, as the tool has
  // always charged. A call whose area code equals a keyword line of
  // durvo.cfg gets no zone of its own and is dispatched on the zone the
  // call before ended with (none before the first call). A call whose hour
  // names no tariff hour keeps the unit length of the call charged before.
  ZoneCode zone_left_behind = kNoZone;
  double unit_length_in_force = 0;
  // A third one with --jahr: the calendar year, counted on from date to
  // date across every log. Without it every date is one of 1996.
  std::optional<YearCount> years;
  if (run.options.year) years.emplace(*run.options.year);

  while (!run.index.AtEnd()) {
    CallOutcome outcome;
    outcome.record = ReadCallRecord(run.index);
    const CallRecord& record = outcome.record;
    // Every call counts for the years, the ones passed over as well.
    int closing_year = kCalendarYear;
    if (years) {
      outcome.year = years->YearOf(record.mailing_date);
      closing_year = years->YearOf(record.closing_date);
    }
    // Another month's, or another day's, call is passed over as if the log
    // did not hold it.
    if (!Selected(run.options, record, outcome.year)) continue;
    if (years) {
      run.first_year =
          std::min(run.first_year.value_or(outcome.year), outcome.year);
      run.last_year =
          std::max(run.last_year.value_or(closing_year), closing_year);
    }

    outcome.destination = ClassifyCall(
        record.destination_kind, record.area_code, record.country_code_text,
        run.area_codes, zone_left_behind);
    zone_left_behind = outcome.destination.zone;

    if (const TariffZone* zone = outcome.destination.tariff_zone) {
      // The closing line's date decides the day type.
      outcome.day =
          run.calendar.DetermineDayType(record.closing_date, closing_year);
      outcome.charge =
          ChargeCall(*zone, *outcome.day, record.hour_tens, record.hour_units,
                     record.duration_seconds, unit_length_in_force);
      unit_length_in_force = outcome.charge->unit_length;
    }

    Write(run, outcome);
    run.total_cost += outcome.cost();
  }
}

}  // namespace durvo
