// The second pass: one call of the index after the other, read, dated,
// selected, classified, charged, and told to each output.
#include "driver/charge_calls.h"

#include <algorithm>
#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/date_range.h"
#include "calendar/day_type.h"
#include "calendar/year_count.h"
#include "charging/charge_call.h"
#include "driver/log_formats.h"
#include "output/call_outcome.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

// What the log's dates were counted as: its first and its last call's day
// in the year it was counted into, and how often its own dates turn the
// year, and the dates of its argument up to here (`argument_turns`: the
// logs of an archive).
void NoteDates(LogFacts& log, const CallOutcome& outcome, YearCount& turns,
               YearCount& argument_turns) {
  for (YearCount* count : {&turns, &argument_turns}) {
    count->YearOf(outcome.record.mailing_date);
    count->YearOf(outcome.record.closing_date);
  }
  log.year_turns = turns.year();
  log.argument_turns = argument_turns.year();
  log.last_year = outcome.mailing_day.year;
  if (const std::optional<CalendarDate>& day = outcome.mailing_day.date) {
    if (!log.first_day) {
      log.first_day = day;
      log.first_time = outcome.record.mailing_time_of_day;
    }
    log.last_day = day;
    log.last_time = outcome.record.mailing_time_of_day;
  }
}

}  // namespace

Status ChargeCalls(IndexFile& index, std::span<LogFacts> logs,
                   const Options& options, AreaCodeFile& area_codes,
                   TariffBook& tariffs, std::span<Output* const> outputs,
                   Tally& tally, YearsLookedAt& years_looked_at) {
  // Two values carry over from one call to the next, as the tool has
  // always charged. A call whose area code equals a keyword line of
  // durvo.cfg gets no zone of its own and is dispatched on the zone the
  // call before ended with (none before the first call). A call whose hour
  // names no tariff hour keeps the unit (its length and its price) of the
  // call charged before.
  ZoneCode zone_left_behind = kNoZone;
  Unit unit_in_force;
  // A third one with --jahr: the calendar year, counted on from date to
  // date across the logs, and set anew at a log that has a --jahr of its
  // own. Without it every date is one of 1996.
  std::optional<YearCount> years;

  // The calls come in the order of the logs, as many of each as its scan
  // put into the index: so each call is known by its log.
  std::size_t next_log = 0;
  std::int64_t left_in_log = 0;
  LogFacts* log = nullptr;
  const RunLogFormat* reader = LogFormats().front();  // `log`'s
  std::optional<YearCount> log_turns;  // the turns of the year in `log`
  // The same from the first log of its argument (an archive's first).
  YearCount argument_turns(0);
  const auto next = [&] {
    log = &logs[next_log++];
    left_in_log = log->scan.indexed;
    reader = LogFormats()[log->format];
    if (log->first_of_argument) {
      if (const std::optional<int> year = options.YearOfLog(log->argument)) {
        years.emplace(*year);
      }
      argument_turns = YearCount(0);
    }
    log_turns.emplace(0);
    log->argument_turns = argument_turns.year();
  };

  // The calendar's holidays are kept from call to call: consecutive calls
  // share a year.
  Calendar calendar;
  IndexRecord lines;
  while (index.ReadRecord(lines)) {
    if (left_in_log <= 0) {
      while (left_in_log <= 0 && next_log < logs.size()) next();
      // A log whose calls are counted already (the same content given
      // before) is read past whole, as if it had not been given: no output
      // hears of its calls, and neither the values carried over nor the
      // year count move. A --jahr in front of it still dates what follows.
      // Looked at here, where a log begins, the calls of the others cost
      // nothing for it.
      if (log != nullptr && log->skipped != LogFacts::Skipped::kNo &&
          left_in_log > 0) {
        while (--left_in_log > 0 && index.ReadRecord(lines)) {
        }
        continue;
      }
    }
    --left_in_log;

    CallOutcome outcome;
    outcome.record = reader->Read(lines);
    outcome.log = next_log - 1;
    const CallRecord& record = outcome.record;
    // Every call counts for the years, the ones passed over as well: each
    // of its dates is counted into its year once, here.
    int mailing_year = kCalendarYear;
    int closing_year = kCalendarYear;
    if (years) {
      mailing_year = years->YearOf(record.mailing_date);
      closing_year = years->YearOf(record.closing_date);
    }
    outcome.mailing_day = CountedInto(record.mailing_date, mailing_year);
    outcome.closing_day = CountedInto(record.closing_date, closing_year);
    if (log != nullptr) NoteDates(*log, outcome, *log_turns, argument_turns);
    // Another month's, or another day's, call is passed over as if the log
    // did not hold it.
    if (!Selected(outcome.mailing_day, options.month, options.range)) {
      continue;
    }
    if (years) {
      years_looked_at.first =
          std::min(years_looked_at.first.value_or(mailing_year), mailing_year);
      years_looked_at.last =
          std::max(years_looked_at.last.value_or(closing_year), closing_year);
    }

    // The table is read again where it has changed; a foreign number does
    // not consult it.
    const AreaCodeIndex* table = &area_codes.index();
    if (record.destination_kind == kDomestic) {
      DURVO_RETURN_IF_ERROR(area_codes.IndexFor(record.area_code, table));
    }
    outcome.destination =
        ClassifyCall(record.destination_kind, record.area_code,
                     record.country_code_text, *table, zone_left_behind);
    zone_left_behind = outcome.destination.zone;

    if (const TariffZone* zone = outcome.destination.tariff_zone) {
      // The day the connection was made picks the tariff (a run with one
      // tariff reads no date for it); the closing line's date decides the
      // day type.
      const TariffChoice tariff = tariffs.Choose(
          *zone, tariffs.by_date() ? outcome.mailing_day.date : std::nullopt,
          mailing_year);
      outcome.day = calendar.DetermineDayType(outcome.closing_day);
      outcome.charge =
          ChargeCallOn(tariff, *outcome.day, outcome.closing_day.date,
                       record.hour, record.duration_seconds, unit_in_force);
      unit_in_force = outcome.charge->unit();
    }

    for (Output* output : outputs) {
      DURVO_RETURN_IF_ERROR(output->Add(outcome));
    }
    tally.Add(outcome);
  }
  // The logs after the last call, which hold none.
  while (next_log < logs.size()) next();
  return index.status();
}

}  // namespace durvo
