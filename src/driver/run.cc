#include "driver/run.h"

#include <array>
#include <chrono>
#include <string>

#include "console/console.h"
#include "console/tone.h"
#include "driver/file_names.h"
#include "driver/same_logs.h"
#include "driver/scan_logs.h"
#include "output/diagnostics.h"
#include "output/log_overlaps.h"
#include "output/summary.h"
#include "zones/likely_zone.h"
#include "zones/network_centres.h"

namespace durvo {
namespace {

// Nine rising and falling tones, twice: at the start and at the end.
// clang-format off
constexpr std::array<Tone, 18> kSignalTune = {{
    {220, 200}, {230, 200}, {240, 200}, {250, 200}, {260, 200}, {250, 200},
    {240, 200}, {230, 200}, {220, 200}, {220, 200}, {230, 200}, {240, 200},
    {250, 200}, {260, 200}, {250, 200}, {240, 200}, {230, 200}, {220, 200},
}};
// clang-format on

// Whether any output of the run shows what only some do: the totals by
// number and the span of the call dates.
bool NeedsDetails(const Options& options) {
  if (options.summary) return true;
  for (const OutputRequest& request : options.outputs) {
    if (request.kind->needs_details) return true;
  }
  return false;
}

}  // namespace

RunOutputs::RunOutputs(const RunEnvironment& environment,
                       const Options& options,
                       std::vector<OutputTarget> targets)
    : report(environment.file_system, std::string(kReportFileName)),
      listing(environment.console) {
  all = {&report, &listing};
  for (std::size_t i = 0; i < options.outputs.size(); ++i) {
    const OutputRequest& request = options.outputs[i];
    files.push_back(
        {request.kind, request.path, std::move(targets[i]),
         request.kind->make(environment.file_system, request.path)});
  }
  // Files are made and finished in the table's order, whatever the order
  // on the command line.
  for (const FileOutputKind& kind : FileOutputKinds()) {
    for (FileOutputOf& file_output : files) {
      if (file_output.kind == &kind) all.push_back(file_output.output.get());
    }
  }
  if (options.summary) {
    summary = std::make_unique<Summary>(environment.console);
    all.push_back(summary.get());
  }
}

Run::Run(const RunEnvironment& environment, const Options& options,
         TariffBook& tariffs, std::vector<OutputTarget> targets)
    : environment_(environment),
      options_(options),
      index_(environment.file_system, std::string(kIndexFileName)),
      area_codes_(environment.file_system, std::string(kConfigFileName)),
      tariffs_(tariffs),
      outputs_(environment, options, std::move(targets)) {
  for (const std::string& log : options.logs) {
    logs_.push_back(std::make_unique<LogSource>(environment.file_system, log));
  }
}

Status Run::Execute(Phase& phase) {
  phase = Phase::kStartUp;
  // The listing is no file of the tool's: one that cannot be told is
  // written all the same.
  if (environment_.listing_fd >= 0) {
    FileKey listing;
    if (environment_.file_system.IdentifyOpen(environment_.listing_fd,
                                              listing) == 0) {
      DURVO_RETURN_IF_ERROR(own_files_.Add("die Standardausgabe", listing));
    }
  }
  // Kept open from here to the closing steps, and never opened again by
  // name: a delme.txt that another program puts in its place meanwhile is
  // left alone. Nothing of the run has happened should it fail, its closing
  // steps included.
  DURVO_RETURN_IF_ERROR(index_.Open());
  // It is emptied at the scan: a file of the user's under its name (notes,
  // say) is left as it is.
  bool own = false;
  DURVO_RETURN_IF_ERROR(index_.LooksOwn(own));
  if (!own) {
    return Status::Refused(IndexNotOwnText(kIndexFileName, index_.key().kind));
  }
  DURVO_RETURN_IF_ERROR(
      own_files_.Add("der Index " + std::string(kIndexFileName), index_.key()));
  environment_.console.Clear();
  environment_.tone_player.Play(kSignalTune);

  // The stages, each handed what it needs: the scan of every log into the
  // index, the logs given twice found, the charge of each call, the finish
  // of every output.
  Status status = StartUp();
  std::vector<LogFacts> scanned;
  std::vector<LogContent> contents;
  Tally tally(NeedsDetails(options_), /*by_year=*/options_.year.has_value());
  YearsLookedAt years;
  bool refused = false;
  if (status.ok()) {
    phase = Phase::kScan;
    status = ScanLogs(logs_, options_, index_, scanned, contents);
    if (status.ok()) status = FindSameLogs(logs_, contents, scanned);
  }
  if (status.ok()) {
    phase = Phase::kCharge;
    for (Output* output : outputs_.all) output->Begin(scanned);
    status = ChargeCalls(index_, scanned, options_, area_codes_, tariffs_,
                         outputs_.all, tally, years);
  }
  if (status.ok()) {
    phase = Phase::kFinish;
    status = Finish(Facts(std::move(scanned), tally, years), refused);
  }
  // A failure that stops the run (the user's files do not allow it) lets
  // the closing steps run; any other ends it at once: the index may be the
  // very file another role named.
  if (status.ok() || ExitStatus(status.kind(), phase) == kExitUsageOrInput) {
    if (!status.message().empty()) {
      // A fault in the user's own files (an incomplete durvo.cfg), in its
      // own words; a start-up check has said its piece already.
      outputs_.listing.ShowAbort(status.message());
      ReportAbort(environment_.errors, status.message());
      if (const auto& near_miss = area_codes_.keyword_near_miss()) {
        ReportKeywordNearMiss(environment_.errors, *near_miss);
      }
    }
    if (Status closed = CloseRun(); !closed.ok()) {
      phase = Phase::kFinish;
      return closed;
    }
  }
  // An output that could not take its file at the end has said so; the
  // run is whole otherwise.
  if (status.ok() && refused) return Status::Refused();
  return status;
}

int Run::StandardOutputError() const {
  for (const FileOutputOf& file_output : outputs_.files) {
    if (const int error = file_output.output->file().standard_output_error();
        error != 0) {
      return error;
    }
  }
  return 0;
}

RunFacts Run::Facts(std::vector<LogFacts> logs, const Tally& tally,
                    const YearsLookedAt& years) const {
  RunFacts facts;
  facts.logs = std::move(logs);
  // What the scan saw of the calls the run counts: a log given twice is
  // counted once.
  for (const LogFacts& log : facts.logs) {
    if (log.skipped == LogFacts::Skipped::kNo) facts.scan += log.scan;
  }
  facts.current_year =
      YearOfTime(std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count());
  if (options_.year) {
    facts.first_year = years.first.value_or(*options_.year);
    facts.last_year = years.last.value_or(*facts.first_year);
    // Only the logs' own years tell whether their days overlap: without
    // them, every date is one of 1996.
    facts.overlaps = FindOverlaps(facts.logs);
  }
  // In German, as the tool's own texts name a month ("Dez", "Dezember
  // 1995"), not as the log writes it.
  if (options_.month) {
    facts.selection = "Nur die Anrufe aus dem Monat " + options_.month->Shown();
  }
  if (!options_.range.empty()) {
    facts.selection +=
        (facts.selection.empty() ? "" : "; ") + options_.range.Note();
  }
  if (options_.month) facts.selection_options = options_.month->AsOption();
  if (!options_.range.empty()) {
    if (!facts.selection_options.empty()) facts.selection_options += ' ';
    facts.selection_options += options_.range.AsOptions();
  }
  facts.table_faults = area_codes_.index().faults();
  facts.own_network =
      options_.own_area_code.empty()
          ? OwnNetwork(area_codes_.index().city_codes(), NetworkCentres())
          : FindNetworkCentre(NetworkCentres(), options_.own_area_code);
  facts.tally = &tally;
  facts.tariffs_in_force.assign(tariffs_.in_force().begin(),
                                tariffs_.in_force().end());
  facts.tariffs_chosen = !options_.tariff_choices.empty();
  return facts;
}

Status Run::Finish(const RunFacts& facts, bool& refused) {
  for (Output* output : outputs_.all) {
    for (FileOutputOf& file_output : outputs_.files) {
      if (file_output.output.get() != output) continue;
      // Looked at once more before the rename: a file put there during the
      // run may not be one the tool may replace.
      if (Status recheck = RecheckTarget(file_output, /*follow_path=*/false);
          !recheck.ok()) {
        if (recheck.kind() != Status::Kind::kRefused) return recheck;
        ReportRefused(environment_.errors, recheck.message());
        refused = true;
        output = nullptr;
      }
    }
    if (output != nullptr) DURVO_RETURN_IF_ERROR(output->Finish(facts));
  }
  if (!options_.quiet) ReportWarnings(facts);
  return Status::Ok();
}

void Run::ReportWarnings(const RunFacts& facts) const {
  environment_.console.Flush();  // the listing comes first
  ::durvo::ReportWarnings(environment_.errors, facts);
}

// Leaves the index empty, plays the tune and waits for the user to take
// notice.
Status Run::CloseRun() {
  DURVO_RETURN_IF_ERROR(index_.EmptyAndClose());
  environment_.console.EndLine();
  environment_.tone_player.Play(kSignalTune);
  environment_.console.WaitForEnter();
  return Status::Ok();
}

}  // namespace durvo
