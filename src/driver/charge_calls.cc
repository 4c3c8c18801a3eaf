// The scan of every log into the index, then one pass per call: read,
// filter, classify, date, charge, and tell each output.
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
#include "platform/line_reader.h"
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

}  // namespace

// Each log is scanned on its own, in the order given, into the one index.
Status Run::ScanLogs() {
  // Emptied first, so that nothing of an earlier run remains.
  DURVO_RETURN_IF_ERROR(index_.Empty());
  for (const auto& log : logs_) {
    // A log that the start-up check closed again is opened for its scan; a
    // pipe, a FIFO or standard input is still open from the check, since
    // it cannot be opened a second time.
    if (!log->file.is_open()) {
      DURVO_RETURN_IF_ERROR(
          log->file.Open(log->name, FileSystem::Access::kRead));
    }
    LineReader lines(log->file);
    DURVO_RETURN_IF_ERROR(ExtractCalls(lines, index_, log->scan));
    DURVO_RETURN_IF_ERROR(lines.status());
    DURVO_RETURN_IF_ERROR(log->file.Close());
  }
  return index_.StartReading();
}

Status Run::ChargeAllCalls() {
  DURVO_RETURN_IF_ERROR(ScanLogs());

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
  if (options_.year) years.emplace(*options_.year);

  IndexRecord lines;
  while (index_.ReadRecord(lines)) {
    CallOutcome outcome;
    outcome.record = ReadCallRecord(lines);
    const CallRecord& record = outcome.record;
    // Every call counts for the years, the ones passed over as well.
    int closing_year = kCalendarYear;
    if (years) {
      outcome.year = years->YearOf(record.mailing_date);
      closing_year = years->YearOf(record.closing_date);
    }
    // Another month's, or another day's, call is passed over as if the log
    // did not hold it.
    if (!Selected(options_, record, outcome.year)) continue;
    if (years) {
      first_year_ = std::min(first_year_.value_or(outcome.year), outcome.year);
      last_year_ = std::max(last_year_.value_or(closing_year), closing_year);
    }

    // The table is read again where it has changed; a foreign number does
    // not consult it.
    const AreaCodeIndex* table = &area_codes_.index();
    if (record.destination_kind == kDomestic) {
      DURVO_RETURN_IF_ERROR(area_codes_.IndexFor(record.area_code, table));
    }
    outcome.destination =
        ClassifyCall(record.destination_kind, record.area_code,
                     record.country_code_text, *table, zone_left_behind);
    zone_left_behind = outcome.destination.zone;

    if (const TariffZone* zone = outcome.destination.tariff_zone) {
      // The closing line's date decides the day type.
      outcome.day =
          calendar_.DetermineDayType(record.closing_date, closing_year);
      outcome.charge =
          ChargeCall(*zone, *outcome.day, record.hour_tens, record.hour_units,
                     record.duration_seconds, unit_length_in_force);
      unit_length_in_force = outcome.charge->unit_length;
    }

    for (Output* output : outputs_) {
      DURVO_RETURN_IF_ERROR(output->Add(outcome));
    }
    tally_.Add(outcome);
  }
  return index_.status();
}

}  // namespace durvo
