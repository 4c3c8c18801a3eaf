// The scan of every log into the index, then one pass per call: read,
// filter, classify, date, charge, and tell each output.
#include <algorithm>
#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/date_range.h"
#include "calendar/year_count.h"
#include "charging/charge_call.h"
#include "driver/log_formats.h"
#include "driver/run.h"
#include "output/call_outcome.h"
#include "platform/line_reader.h"
#include "platform/packed_file.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

// What the log's dates were counted as: its first and its last call's day
// in the year it was counted into, and how often its own dates turn the
// year, and the dates of its argument up to here (`argument_turns`: the
// logs of an archive).
void NoteDates(LogSource& log, const CallOutcome& outcome, YearCount& turns,
               YearCount& argument_turns) {
  for (YearCount* count : {&turns, &argument_turns}) {
    count->YearOf(outcome.record.mailing_date);
    count->YearOf(outcome.record.closing_date);
  }
  log.year_turns = turns.year();
  log.argument_turns = argument_turns.year();
  log.last_year = outcome.mailing_day.year;
  if (const std::optional<CalendarDate>& day = outcome.mailing_day.date) {
    if (!log.first_day) log.first_day = day;
    log.last_day = day;
  }
}

}  // namespace

// Each log is scanned on its own, in the order given, into the one index.
// A packed log gives a log for each of its members, in its own order.
Status Run::ScanLogs() {
  // Emptied first, so that nothing of an earlier run remains.
  DURVO_RETURN_IF_ERROR(index_.Empty());
  std::vector<std::unique_ptr<LogSource>> scanned;
  for (auto& log : logs_) {
    // A log that the start-up check closed again is opened for its scan; a
    // pipe, a FIFO or standard input is still open from the check, since
    // it cannot be opened a second time.
    if (!log->file.is_open()) {
      DURVO_RETURN_IF_ERROR(
          log->file.Open(log->name, FileSystem::Access::kRead));
    }
    // A log read once only was looked at by its start-up check already.
    std::string head;
    if (log->head) {
      head = std::move(*log->head);
      log->head.reset();
    } else {
      DURVO_RETURN_IF_ERROR(ReadHead(log->file, head));
    }
    // A copy's date is the run's.
    if (!log->copy) log->modified = log->file.ModifiedTime();
    const std::size_t members_before = scanned.size();
    if (LooksPacked(head)) {
      DURVO_RETURN_IF_ERROR(ScanMembers(*log, std::move(head), scanned));
    } else {
      LineReader lines(log->file);
      lines.Preload(head);
      log->format = LogFormatOf(lines.Head());
      DURVO_RETURN_IF_ERROR(
          LogFormats()[log->format]->Scan(lines, index_, log->scan));
      DURVO_RETURN_IF_ERROR(lines.status());
    }
    DURVO_RETURN_IF_ERROR(log->file.Close());
    log->copy.reset();
    // A plain log, or an archive without a file in it, stands in the
    // outputs as itself.
    if (scanned.size() == members_before) scanned.push_back(std::move(log));
  }
  logs_ = std::move(scanned);
  return index_.StartReading();
}

Status Run::ScanMembers(LogSource& log, std::string head,
                        std::vector<std::unique_ptr<LogSource>>& scanned) {
  PackedFile packed(log.file, std::move(head));
  bool first = true;
  // The members beyond the logs kept one by one, taken together. Their
  // calls follow each other in the index as the members do, so the entry
  // still knows its calls by their count.
  LogSource* together = nullptr;
  while (true) {
    bool found = false;
    DURVO_RETURN_IF_ERROR(packed.NextMember(found));
    if (!found) break;
    LineReader lines(packed);
    const std::size_t format = LogFormatOf(lines.Head());
    const RunLogFormat& reader = *LogFormats()[format];
    if (scanned.size() >= kLogsKeptOneByOne &&
        (together == nullptr || together->format != format)) {
      auto rest = std::make_unique<LogSource>(environment_.file_system,
                                              log.name == kStandardInputName
                                                  ? log.shown_name()
                                                  : log.name);
      rest->argument = log.argument;
      rest->first_of_argument = first;
      rest->after_listed_members = !first;
      rest->format = format;
      together = rest.get();
      scanned.push_back(std::move(rest));
    }
    if (together != nullptr) {
      first = false;
      ScanCounts counts;
      DURVO_RETURN_IF_ERROR(reader.Scan(lines, index_, counts));
      DURVO_RETURN_IF_ERROR(lines.status());
      together->scan.Fold(counts);
      ++together->members_together;
      continue;
    }
    auto member = std::make_unique<LogSource>(environment_.file_system,
                                              packed.member_name());
    member->argument = log.argument;
    member->first_of_argument = first;
    member->format = format;
    // The member's own date, where its archive keeps one.
    member->modified = packed.member_modified();
    if (!member->modified) member->modified = log.modified;
    first = false;
    DURVO_RETURN_IF_ERROR(reader.Scan(lines, index_, member->scan));
    DURVO_RETURN_IF_ERROR(lines.status());
    scanned.push_back(std::move(member));
  }
  return Status::Ok();
}

Status Run::ChargeAllCalls() {
  DURVO_RETURN_IF_ERROR(ScanLogs());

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
  LogSource* log = nullptr;
  const RunLogFormat* reader = LogFormats().front();  // `log`'s
  std::optional<YearCount> log_turns;  // the turns of the year in `log`
  // The same from the first log of its argument (an archive's first).
  YearCount argument_turns(0);
  const auto next = [&] {
    log = logs_[next_log++].get();
    left_in_log = log->scan.indexed;
    reader = LogFormats()[log->format];
    if (log->first_of_argument) {
      if (const std::optional<int> year = options_.YearOfLog(log->argument)) {
        years.emplace(*year);
      }
      argument_turns = YearCount(0);
    }
    log_turns.emplace(0);
    log->argument_turns = argument_turns.year();
  };

  IndexRecord lines;
  while (index_.ReadRecord(lines)) {
    while (left_in_log <= 0 && next_log < logs_.size()) next();
    --left_in_log;

    CallOutcome outcome;
    outcome.record = reader->Read(lines);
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
    if (!Selected(outcome.mailing_day, options_.month, options_.range)) {
      continue;
    }
    if (years) {
      first_year_ = std::min(first_year_.value_or(mailing_year), mailing_year);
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
      // The day the connection was made picks the tariff (a run with one
      // tariff reads no date for it); the closing line's date decides the
      // day type.
      const TariffChoice tariff = tariffs_.Choose(
          *zone, tariffs_.by_date() ? outcome.mailing_day.date : std::nullopt,
          mailing_year);
      const CallCharge charged =
          ChargeCallOn(tariff, calendar_.DetermineDayType(outcome.closing_day),
                       outcome.closing_day.date, record.hour,
                       record.duration_seconds, unit_in_force);
      outcome.day = charged.day;
      outcome.charge = charged.charge;
      unit_in_force = outcome.charge->unit();
    }

    for (Output* output : outputs_) {
      DURVO_RETURN_IF_ERROR(output->Add(outcome));
    }
    tally_.Add(outcome);
  }
  // The logs after the last call, which hold none.
  while (next_log < logs_.size()) next();
  return index_.status();
}

}  // namespace durvo
