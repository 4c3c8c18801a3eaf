#include "driver/program.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/month.h"
#include "base/run_abort.h"
#include "console/console.h"
#include "console/tone.h"
#include "driver/charge_calls.h"
#include "driver/file_names.h"
#include "driver/own_files.h"
#include "driver/run.h"
#include "driver/start_up.h"
#include "output/diagnostics.h"
#include "output/summary.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"
#include "platform/run_lock.h"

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

void WriteTotal(Run& run) {
  run.report.WriteTotal(run.total_cost);
  run.listing.ShowTotal(run.total_cost);
  run.report.Close();
  // The tariffs are those of 1996 whatever the calendar: a run with --jahr
  // says which calendar it used.
  if (const std::optional<int> year = run.options.year) {
    const int first = run.first_year.value_or(*year);
    run.listing.ShowCalendarNote(first, run.last_year.value_or(first));
  }
}

// What the scans saw, all logs together, for the summary and the page.
ScanCounts AllScans(const Run& run) {
  ScanCounts all;
  for (const auto& log : run.logs) all += log->scan;
  return all;
}

// The page is built from the same outcomes as every other output: the
// tally of the run, never a second reading of the report.
PageFacts PageFactsOf(const Run& run, const ScanCounts& scan) {
  PageFacts facts;
  for (const auto& log : run.logs) facts.logs.push_back(log->shown_name());
  if (run.options.year) {
    facts.first_year = run.first_year.value_or(*run.options.year);
    facts.last_year = run.last_year.value_or(*facts.first_year);
  }
  if (run.options.month) {
    facts.selection = "Nur die Anrufe aus dem Monat " +
                      std::string(kMonthAbbreviations[*run.options.month - 1]);
  }
  if (!run.options.range.empty()) {
    facts.selection +=
        (facts.selection.empty() ? "" : "; ") + run.options.range.Note();
  }
  facts.total_cost = run.total_cost;
  facts.tally = &run.tally;
  facts.scan = &scan;
  return facts;
}

void ReportWarningsOfTheRun(const Run& run) {
  std::vector<std::string> names;
  for (const auto& log : run.logs) names.push_back(log->shown_name());
  std::vector<ScannedLog> logs;
  for (std::size_t i = 0; i < run.logs.size(); ++i) {
    logs.push_back({names[i], run.logs[i]->scan});
  }
  run.environment.console.Flush();  // the listing comes first
  ReportWarnings(run.environment.errors, logs, run.tally);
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

// Where the CSV and the page land, and whether what stands there may be
// replaced: before anything is touched, like the check by paths. Returns
// false, with the message shown, when an output may not be written.
bool CheckOutputTargets(const RunEnvironment& environment,
                        const Options& options, OutputTarget& csv,
                        OutputTarget& page) {
  struct Output {
    const std::optional<std::string>& path;
    std::string_view role;
    Recognises ours;
    OutputTarget& target;
  };
  for (const Output& output :
       {Output{options.html_path, "die Seite", HtmlPage::Recognises, page},
        Output{options.csv_path, "die CSV-Datei", CsvExport::Recognises,
               csv}}) {
    if (!output.path) continue;
    if (const int error = LocateOutputTarget(environment.file_system,
                                             *output.path, output.target);
        error != 0) {
      throw FileError(*output.path, error);
    }
    if (const int refused = CheckReplaceable(environment.file_system,
                                             output.target, output.ours);
        refused != 0) {
      ReportOutputRefused(environment.errors, output.role, *output.path,
                          output.target.path, refused,
                          output.target.existing->kind);
      return false;
    }
  }
  return true;
}

// Gives the CSV and the page their names, each once its target has been
// looked at again. Returns false, with the message shown, when one may not
// replace what now stands there.
bool FinishOutputs(Run& run, const ScanCounts& scan) {
  bool finished = true;
  if (run.csv.is_open()) {
    if (RecheckTarget(run, "die CSV-Datei", *run.options.csv_path,
                      run.csv_target, CsvExport::Recognises,
                      /*follow_path=*/false)) {
      run.csv.Finish();
    } else {
      finished = false;
    }
  }
  if (run.page.is_open()) {
    if (RecheckTarget(run, "die Seite", *run.options.html_path,
                      run.page_target, HtmlPage::Recognises,
                      /*follow_path=*/false)) {
      run.page.Finish(PageFactsOf(run, scan));
    } else {
      finished = false;
    }
  }
  return finished;
}

int RunToEnd(const RunEnvironment& environment, const Options& options) {
  // Before anything is touched: one file in two roles would have the run
  // overwrite one with the other, and an output path may name a file the
  // tool did not write.
  if (const std::optional<std::string> clash = FindOwnFileClash(
          environment.file_system, options, environment.listing_fd)) {
    ReportClash(environment.errors, *clash);
    return kExitUsage;
  }
  OutputTarget csv_target;
  OutputTarget page_target;
  if (!CheckOutputTargets(environment, options, csv_target, page_target)) {
    return kExitUsage;
  }
  // Before anything touches the index or the report: a second run in this
  // directory would share both.
  RunLock lock(environment.file_system);
  const std::string index_name(kIndexFileName);
  if (const int error = lock.TryAcquire(index_name); error == EWOULDBLOCK) {
    ReportBusy(environment.errors);
    return kExitUsageOrInput;
  } else if (error != 0) {
    std::error_code unknown;
    const std::filesystem::path directory =
        std::filesystem::absolute(RunLock::DirectoryOf(index_name), unknown);
    ReportLockUnavailable(
        environment.errors,
        unknown ? RunLock::DirectoryOf(index_name) : directory.string(),
        error);
    return kExitUsageOrInput;
  }
  Run run(environment, options);
  run.csv_target = csv_target;
  run.page_target = page_target;
  if (environment.listing_fd >= 0) {
    FileKey listing;
    // The listing is no file of the tool's: one that cannot be told is
    // written all the same.
    if (RetryOnInterrupt([&] {
          return environment.file_system.IdentifyOpen(environment.listing_fd,
                                                      listing);
        }) == 0) {
      run.own_files.Add("die Standardausgabe", listing);
    }
  }
  // Kept open from here to the closing steps, and never opened again by
  // name: a delme.txt that another program puts in its place meanwhile is
  // left alone.
  if (const int error = run.index.OpenForReadingAndWritingWithResult();
      error == ELOOP) {
    ReportIndexIsLink(environment.errors, kIndexFileName);
    return kExitUsage;
  } else if (error != 0) {
    throw FileError(index_name, error);
  }
  FileKey index;
  if (const int error = run.index.Identify(index); error != 0) {
    throw FileError(index_name, error);
  }
  if (const auto clash =
          run.own_files.Add("der Index " + index_name, index)) {
    ReportClash(environment.errors, *clash);
    return kExitUsage;
  }
  environment.console.Clear();
  environment.tone_player.Play(kSignalTune);

  int status = kExitOk;
  try {
    switch (StartUp(run)) {
      case StartUpResult::kReady:
        break;
      case StartUpResult::kStopped:
        CloseRun(run);
        return kExitUsageOrInput;
      case StartUpResult::kRefused:
        // The index may be the very file another role named: it is left
        // as it is.
        return kExitUsage;
    }
    ChargeAllCalls(run);
    WriteTotal(run);
    const ScanCounts scan = AllScans(run);
    if (!FinishOutputs(run, scan)) status = kExitUsage;
    if (options.summary) {
      ShowSummary(environment.console, run.tally, scan);
    }
    if (!options.quiet) ReportWarningsOfTheRun(run);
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
