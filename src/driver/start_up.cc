#include "driver/start_up.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/month.h"
#include "driver/run.h"
#include "output/diagnostics.h"
#include "platform/file_identity.h"

namespace durvo {
namespace {

// durvo.cfg must be there, readable, a regular file, and complete.
bool CheckTable(Run& run) {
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
  return true;
}

// Every log must open. A log that can be read once only (a FIFO, a device,
// standard input) stays open from here: opening it again could block for
// ever, or find nothing. A regular file after the first is closed again and
// opened for its own scan, so that a run over hundreds of logs needs no
// more descriptors than a run over one.
bool CheckLogs(Run& run) {
  for (std::size_t i = 0; i < run.logs.size(); ++i) {
    LogSource& log = *run.logs[i];
    if (log.standard_input()) {
      log.file.OpenStandardInput();
      continue;
    }
    log.file.Bind(log.name);
    if (const int error = log.file.OpenForReadingWithResult(); error != 0) {
      run.listing.ShowLogNotFound();
      ReportLogUnreadable(run.environment.errors, log.name, error);
      return false;
    }
    if (i > 0 && log.file.kind() == FileKind::kRegular) log.file.Close();
  }
  return true;
}

}  // namespace

bool StartUp(Run& run) {
  const Options& options = run.options;
  if (options.logs.empty()) {
    run.listing.ShowNoLogGiven();
    ReportNoLogGiven(run.environment.errors);
    return false;
  }
  if (!CheckTable(run) || !CheckLogs(run)) return false;
  // A CSV file or a page that cannot be created ends the run before the
  // report is touched. The page first: it is made under a name of its own,
  // which goes again on failure, while the CSV replaces an earlier one.
  if (options.html_path) run.page.Create();
  if (options.csv_path) run.csv.Create(*options.csv_path);
  run.report.Create();

  run.listing.ShowIndexBuilding();
  // A report of one month, or of some days, must never pass for one of
  // the whole log.
  if (options.month) {
    run.listing.ShowMonthNote(kMonthAbbreviations[*options.month - 1]);
  }
  if (!options.range.empty()) run.listing.ShowNote(options.range.Note());
  return true;
}

}  // namespace durvo
