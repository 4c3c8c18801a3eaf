#include "driver/program.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "base/month.h"
#include "base/run_abort.h"
#include "calendar/day_type.h"
#include "charging/charge_call.h"
#include "console/console.h"
#include "console/tone.h"
#include "driver/file_names.h"
#include "driver/own_files.h"
#include "log/extract_calls.h"
#include "log/read_call_record.h"
#include "log/scan_counts.h"
#include "output/call_outcome.h"
#include "output/csv_export.h"
#include "output/diagnostics.h"
#include "output/listing.h"
#include "output/report.h"
#include "output/summary.h"
#include "output/tally.h"
#include "platform/file_error.h"
#include "platform/run_lock.h"
#include "platform/text_file.h"
#include "zones/area_code_table.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

// Nine rising and falling tones, twice: at the start and at the end.
constexpr std::array<Tone, 18> kSignalTune = {{
    {220, 200},
    {230, 200},
    {240, 200},
    {250, 200},
    {260, 200},
    {250, 200},
    {240, 200},
    {230, 200},
    {220, 200},
    {220, 200},
    {230, 200},
    {240, 200},
    {250, 200},
    {260, 200},
    {250, 200},
    {240, 200},
    {230, 200},
    {220, 200},
}};

// What a run holds from its start to its closing steps: the files, the
// area-code table, the outputs and the total. Nothing of a single call.
struct Run {
  Run(const RunEnvironment& environment_in, const Options& options_in)
      : environment(environment_in),
        options(options_in),
        log(environment.file_system),
        index(environment.file_system, std::string(kIndexFileName)),
        area_codes(environment.file_system, std::string(kConfigFileName)),
        report(environment.file_system, std::string(kReportFileName)),
        listing(environment.console),
        csv(environment.file_system),
        tally(/*by_number=*/options.summary) {}

  const RunEnvironment& environment;
  const Options& options;
  TextFile log;
  TextFile index;  // one descriptor from the lock to the closing steps
  AreaCodeTable area_codes;
  Report report;
  Listing listing;
  CsvExport csv;    // open with --csv only
  Tally tally;      // for the summary and the warnings
  ScanCounts scan;  // what the scan saw of the dial-outs
  double total_cost = 0;
};

// Whether the call is one the run is to look at: with --month, only those
// whose Mailing line names that month.
bool InSelectedMonth(const Options& options, const CallRecord& record) {
  return !options.month || record.mailing_date.month_view() ==
                               kMonthAbbreviations[*options.month - 1];
}

// Start-up: the three checks, then the outputs are created. Returns false
// when a check failed and its message has been shown.
bool StartUp(Run& run) {
  const Options& options = run.options;
  if (options.operands.empty()) {
    run.listing.ShowNoLogGiven();
    ReportNoLogGiven(run.environment.errors);
    return false;
  }
  TextFile config(run.environment.file_system, std::string(kConfigFileName));
  config.RequireRegularFile();
  if (const int error = config.OpenForReadingWithResult(); error != 0) {
    run.listing.ShowConfigMissing();
    std::error_code unknown;
    const std::filesystem::path table =
        std::filesystem::absolute(kConfigFileName, unknown);
    ReportTableUnreadable(
        run.environment.errors,
        unknown ? std::string(kConfigFileName) : table.string(), error);
    return false;
  }
  config.Close();
  run.area_codes.Refresh();  // an incomplete table stops the run here

  run.log.Bind(options.operands.front());
  if (const int error = run.log.OpenForReadingWithResult(); error != 0) {
    run.listing.ShowLogNotFound();
    ReportLogUnreadable(run.environment.errors, options.operands.front(),
                        error);
    return false;
  }
  // A CSV file that cannot be created ends the run before the report is
  // touched.
  if (options.csv_path) run.csv.Create(*options.csv_path);
  run.report.Create();

  run.listing.ShowIndexBuilding();
  if (options.month) {
    run.listing.ShowMonthNote(kMonthAbbreviations[*options.month - 1]);
  }
  return true;
}

// Each output gets every call the run looks at, in index order.
void Write(Run& run, const CallOutcome& outcome) {
  run.report.Add(outcome);
  run.listing.Add(outcome);
  if (run.csv.is_open()) run.csv.Add(outcome);
  run.tally.Add(outcome);
}

void ChargeAllCalls(Run& run) {
  run.scan = ExtractCalls(run.log, run.index);
  run.index.RewindForReading();

  // Two values carry over from one call to the next, as the tool has
  // always charged. A call whose area code equals a keyword line of
  // durvo.cfg gets no zone of its own and is dispatched on the zone the
  // call before ended with (none before the first call). A call whose hour
  // names no tariff hour keeps the unit length of the call charged before.
  ZoneCode zone_left_behind = kNoZone;
  double unit_length_in_force = 0;

  while (!run.index.AtEnd()) {
    CallOutcome outcome;
    outcome.record = ReadCallRecord(run.index);
    const CallRecord& record = outcome.record;
    // Another month's call is passed over as if the log did not hold it.
    if (!InSelectedMonth(run.options, record)) continue;

    outcome.destination = ClassifyCall(
        record.destination_kind, record.area_code, record.country_code_text,
        run.area_codes, zone_left_behind);
    zone_left_behind = outcome.destination.zone;

    if (const TariffZone* zone = outcome.destination.tariff_zone) {
      outcome.day = DetermineDayType(record.closing_date);
      outcome.charge =
          ChargeCall(*zone, *outcome.day, record.hour_tens, record.hour_units,
                     record.duration_seconds, unit_length_in_force);
      unit_length_in_force = outcome.charge->unit_length;
    }

    Write(run, outcome);
    run.total_cost += outcome.cost();
  }
}

void WriteTotal(Run& run) {
  run.report.WriteTotal(run.total_cost);
  run.listing.ShowTotal(run.total_cost);
  run.report.Close();
}

// Leaves the index empty, plays the tune and waits for the user to take
// notice.
void CloseRun(Run& run) {
  run.index.Empty();
  run.index.Close();
  run.environment.console.EndLine();
  run.environment.tone_player.Play(kSignalTune);
  run.environment.console.WaitForEnter();
}

int RunToEnd(const RunEnvironment& environment, const Options& options) {
  // Before anything is touched: one file in two roles would have the run
  // overwrite one with the other.
  if (const std::optional<std::string> clash = FindOwnFileClash(
          environment.file_system, options, environment.listing_fd)) {
    ReportClash(environment.errors, *clash);
    return kExitUsage;
  }
  // Before anything touches the index or the report: a second run in this
  // directory would share both.
  RunLock lock(environment.file_system);
  if (!lock.TryAcquire(std::string(kIndexFileName))) {
    ReportBusy(environment.errors);
    return kExitUsageOrInput;
  }
  Run run(environment, options);
  // Kept open from here to the closing steps, and never opened again by
  // name: a delme.txt that another program puts in its place meanwhile is
  // left alone.
  run.index.OpenForReadingAndWriting();
  environment.console.Clear();
  environment.tone_player.Play(kSignalTune);

  int status = kExitOk;
  try {
    if (StartUp(run)) {
      ChargeAllCalls(run);
      WriteTotal(run);
      if (run.csv.is_open()) run.csv.Close();
      if (options.summary) {
        ShowSummary(environment.console, run.tally, run.scan);
      }
      if (!options.quiet) {
        environment.console.Flush();  // the listing comes first
        ReportWarnings(environment.errors, options.operands.front(), run.scan,
                       run.tally);
      }
    } else {
      status = kExitUsageOrInput;
    }
  } catch (const RunAbort& abort) {
    run.listing.ShowAbort(abort.what());
    ReportAbort(environment.errors, abort.what());
    status = kExitUsageOrInput;
  }
  CloseRun(run);
  return status;
}

}  // namespace

int RunProgram(const RunEnvironment& environment, const Options& options) {
  int status = kExitOk;
  try {
    status = RunToEnd(environment, options);
  } catch (const FileError& error) {
    // The listing so far comes before the message.
    environment.console.Flush();
    ReportFileError(environment.errors, error);
    return FileError::kExitCode;
  }
  // A listing nobody could receive stops the listing, not the run. A
  // reader that went away on purpose (`| head`) is no failure.
  if (const int error = environment.console.OutputError();
      error != 0 && error != EPIPE) {
    ReportListingLost(environment.errors, error);
    return FileError::kExitCode;
  }
  return status;
}

}  // namespace durvo
