#include "driver/start_up.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/month.h"
#include "driver/run.h"
#include "output/diagnostics.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace durvo {
namespace {

// The file the run has just opened joins its own files; false, with the
// message shown, when it is one of them already.
bool Join(Run& run, std::string name, const TextFile& file) {
  FileKey key;
  if (const int error = file.Identify(key); error != 0) {
    throw FileError(file.path(), error);
  }
  if (const auto clash = run.own_files.Add(std::move(name), key)) {
    ReportClash(run.environment.errors, *clash);
    return false;
  }
  return true;
}

// durvo.cfg must be there, readable, a regular file, and complete.
StartUpResult CheckTable(Run& run) {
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
    return StartUpResult::kStopped;
  }
  if (!Join(run, "die Vorwahltabelle " + std::string(kConfigFileName),
            config)) {
    return StartUpResult::kRefused;
  }
  config.Close();
  run.area_codes.Refresh();  // an incomplete table stops the run here
  return StartUpResult::kReady;
}

// Standard input is checked like any log: a closed one, one open for
// writing only, or a directory cannot be read.
int OpenStandardInput(LogSource& log) {
  if (StandardInputWasClosed()) return kClosedAtStart;
  return log.file.OpenStandardInput();
}

// Every log must open. A log that can be read once only (a FIFO, a device,
// standard input) stays open from here: opening it again could block for
// ever, or find nothing. A regular file after the first is closed again and
// opened for its own scan, so that a run over hundreds of logs needs no
// more descriptors than a run over one.
StartUpResult CheckLogs(Run& run) {
  for (std::size_t i = 0; i < run.logs.size(); ++i) {
    LogSource& log = *run.logs[i];
    if (log.standard_input()) {
      if (const int error = OpenStandardInput(log); error != 0) {
        run.listing.ShowLogNotFound();
        ReportStandardInputUnreadable(run.environment.errors, error);
        return StartUpResult::kStopped;
      }
      if (!Join(run, log.shown_name(), log.file)) {
        return StartUpResult::kRefused;
      }
      continue;
    }
    log.file.Bind(log.name);
    if (const int error = log.file.OpenForReadingWithResult(); error != 0) {
      run.listing.ShowLogNotFound();
      ReportLogUnreadable(run.environment.errors, log.name, error);
      return StartUpResult::kStopped;
    }
    if (!Join(run, "das Log " + log.name, log.file)) {
      return StartUpResult::kRefused;
    }
    if (i > 0 && log.file.kind() == FileKind::kRegular) log.file.Close();
  }
  return StartUpResult::kReady;
}

// An output written under a temporary name (the CSV, the page): its target
// is looked at once more, now that the report exists (a bind mount or a
// link can make them one), then its temporary file is made. It joins the
// run's own files.
template <typename Output>
StartUpResult PrepareReplacement(Run& run, Output& output,
                                 std::string_view role, const std::string& path,
                                 OutputTarget& target) {
  if (!RecheckTarget(run, role, path, target, Output::Recognises,
                     /*follow_path=*/true)) {
    return StartUpResult::kRefused;
  }
  output.Create(target);
  if (const auto clash = run.own_files.Add(std::string(role) + " " + path,
                                           output.file().temporary_key())) {
    ReportClash(run.environment.errors, *clash);
    return StartUpResult::kRefused;
  }
  return StartUpResult::kReady;
}

// The report, the page and the CSV are opened, each compared with every
// file of the run before the first byte goes into any of them; only then is
// the report cut and given its header. A failure leaves an earlier report
// as it was, and removes one the run made.
StartUpResult PrepareOutputs(Run& run) {
  const Options& options = run.options;
  if (const int error = run.report.Open(); error != 0) {
    throw FileError(std::string(kReportFileName), error);
  }
  try {
    StartUpResult result = StartUpResult::kReady;
    if (const auto clash = run.own_files.Add(
            "der Bericht " + std::string(kReportFileName), run.report.key())) {
      ReportClash(run.environment.errors, *clash);
      result = StartUpResult::kRefused;
    }
    if (result == StartUpResult::kReady && options.html_path) {
      result = PrepareReplacement(run, run.page, "die Seite",
                                  *options.html_path, run.page_target);
    }
    if (result == StartUpResult::kReady && options.csv_path) {
      result = PrepareReplacement(run, run.csv, "die CSV-Datei",
                                  *options.csv_path, run.csv_target);
    }
    if (result != StartUpResult::kReady) {
      run.report.Abandon();
      return result;
    }
  } catch (...) {
    run.report.Abandon();
    throw;
  }
  run.report.Start();
  return StartUpResult::kReady;
}

}  // namespace

bool RecheckTarget(Run& run, std::string_view role, const std::string& path,
                   OutputTarget& target, Recognises ours, bool follow_path) {
  const std::optional<FileKey> seen = target.existing;
  if (follow_path) {
    if (const int error =
            LocateOutputTarget(run.environment.file_system, path, target);
        error != 0) {
      throw FileError(path, error);
    }
  } else {
    FileIdentity identity;
    const int error = RetryOnInterrupt([&] {
      return run.environment.file_system.Identify(target.path, identity);
    });
    if (error != 0 && error != ENOENT) throw FileError(path, error);
    target.existing.reset();
    if (error == 0) target.existing = identity.key;
  }
  if (!target.existing) return true;
  if (target.existing != seen) {
    if (const int refused =
            CheckReplaceable(run.environment.file_system, target, ours);
        refused != 0) {
      ReportOutputRefused(run.environment.errors, role, path, target.path,
                          refused, target.existing->kind);
      return false;
    }
  }
  if (const auto clash = run.own_files.Find(std::string(role) + " " + path,
                                            *target.existing)) {
    ReportClash(run.environment.errors, *clash);
    return false;
  }
  return true;
}

StartUpResult StartUp(Run& run) {
  const Options& options = run.options;
  if (options.logs.empty()) {
    run.listing.ShowNoLogGiven();
    ReportNoLogGiven(run.environment.errors);
    return StartUpResult::kStopped;
  }
  for (StartUpResult (*check)(Run&) : {CheckTable, CheckLogs, PrepareOutputs}) {
    if (const StartUpResult result = check(run);
        result != StartUpResult::kReady) {
      return result;
    }
  }

  run.listing.ShowIndexBuilding();
  // A report of one month, or of some days, must never pass for one of
  // the whole log.
  if (options.month) {
    run.listing.ShowMonthNote(kMonthAbbreviations[*options.month - 1]);
  }
  if (!options.range.empty()) run.listing.ShowNote(options.range.Note());
  return StartUpResult::kReady;
}

}  // namespace durvo
