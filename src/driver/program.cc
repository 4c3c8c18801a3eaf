#include "driver/program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "charging/tariff_text.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/open_console.h"
#include "console/text_form.h"
#include "driver/file_names.h"
#include "driver/own_files.h"
#include "driver/run.h"
#include "driver/tariff_files.h"
#include "output/diagnostics.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/run_lock.h"

namespace durvo {
namespace {

// Descriptor 1 on every system the tool runs on.
constexpr int kStandardOutputFd = 1;

// Where each output lands, and whether what stands there may be replaced:
// before anything is touched, like the check by paths. A binary output
// goes to no terminal, whose user would get a screen of noise and perhaps
// a terminal the bytes set up anew.
Status CheckOutputTargets(const RunEnvironment& environment,
                          const Options& options,
                          std::vector<OutputTarget>& targets) {
  for (const OutputRequest& request : options.outputs) {
    OutputTarget& target = targets.emplace_back();
    if (request.path == kStandardOutputName) {
      if (request.kind->binary &&
          environment.file_system.IsTerminal(kStandardOutputFd)) {
        return Status::Refused(
            BinaryToTerminalText(request.kind->role, request.kind->option));
      }
      continue;
    }
    DURVO_RETURN_IF_ERROR(
        LocateOutputTarget(environment.file_system, request.path, target));
    if (const Status replaceable = CheckReplaceable(
            environment.file_system, target, request.kind->recognises);
        !replaceable.ok()) {
      return Status::Refused(OutputRefusalText(request.kind->role, request.path,
                                               target.path, replaceable.error(),
                                               target.existing->kind));
    }
  }
  return Status::Ok();
}

// Where the directory is, for the message: as the file system names it.
std::string DirectoryShown(FileSystem& file_system,
                           const std::string& directory) {
  std::string here;
  if (directory != "." || file_system.CurrentDirectory(here) != 0) {
    return directory;
  }
  return here;
}

// Where a failure happened, for its message: standard input, which has no
// path ("-"), and a member of a packed one ("-:MEMBER") are said as such;
// a log of that very name given after "--" is a file. A failure in a
// workbook's working folder is an output's, and "-" there standard
// output. Empty: the path.
std::string FailurePlace(const Options& options, const Status& failure) {
  const std::string& file = failure.text();
  if (!failure.temporary_directory().empty()) {
    return file == kStandardOutputName ? InStandardOutput() : std::string();
  }
  const auto given = [&](std::string_view log) {
    return std::find(options.logs.begin(), options.logs.end(), log) !=
           options.logs.end();
  };
  if (!given(kStandardInputName)) return {};
  if (file == kStandardInputName) return InStandardInput();
  if (const std::optional<std::string_view> member =
          MemberOfStandardInput(file);
      member && !given(file)) {
    return InStandardInput(*member);
  }
  return {};
}

// `standard_output_error`: that of an output given "-", which stops the
// output, not the run.
Status RunToEnd(const RunEnvironment& environment, const Options& options,
                int& standard_output_error) {
  // A tariff file that cannot be used refuses the run before it begins.
  RunTariffs tariffs;
  DURVO_RETURN_IF_ERROR(
      ChooseTariffs(environment.file_system, options, tariffs));
  // Before anything is touched: one file in two roles would have the run
  // overwrite one with the other, and an output path may name a file the
  // tool did not write.
  DURVO_RETURN_IF_ERROR(FindOwnFileClash(environment.file_system, options,
                                         environment.listing_fd));
  std::vector<OutputTarget> targets;
  DURVO_RETURN_IF_ERROR(CheckOutputTargets(environment, options, targets));
  // Before anything touches the index or the report: a second run in this
  // directory would share both.
  RunLock lock(environment.file_system);
  const std::string index_name(kIndexFileName);
  if (const Status locked = lock.TryAcquire(index_name); !locked.ok()) {
    if (locked.error() == EWOULDBLOCK) {
      ReportBusy(environment.errors);
    } else {
      ReportLockUnavailable(
          environment.errors,
          DirectoryShown(environment.file_system, locked.text()),
          locked.error());
    }
    // Nothing of the run has happened, its closing steps included.
    return Status::Stopped();
  }
  Run run(environment, options, tariffs.book, std::move(targets));
  Status status = run.Execute();
  standard_output_error = run.StandardOutputError();
  return status;
}

}  // namespace

int RunProgram(const RunEnvironment& environment, const Options& options) {
  int output_error = 0;
  const Status status = RunToEnd(environment, options, output_error);
  int exit_status = kExitOk;
  switch (status.code()) {
    case Status::Code::kOk:
      break;
    case Status::Code::kStopped:
      exit_status = kExitUsageOrInput;
      break;
    case Status::Code::kRefused:
      if (!status.text().empty())
        ReportRefused(environment.errors, status.text());
      exit_status = kExitUsage;
      break;
    case Status::Code::kFileFailed:
      // The listing so far comes before the message.
      environment.console.Flush();
      ReportFileError(environment.errors, status,
                      FailurePlace(options, status));
      return kExitFileFailed;
  }
  // What nobody could receive on standard output, the listing or an
  // output given "-", stops what went there, not the run. A reader that
  // went away on purpose (`| head`) is no failure.
  for (const int error : {environment.console.OutputError(), output_error}) {
    if (error != 0 && error != EPIPE) {
      ReportListingLost(environment.errors, error);
      return kExitFileFailed;
    }
  }
  return exit_status;
}

int ShowTariffs(const Options& options) {
  std::vector<Tariff> shipped;
  Status status = LoadShippedTariffs(shipped);
  if (status.ok() && !options.shown_tariff.empty()) {
    if (const Tariff* tariff = FindTariff(shipped, options.shown_tariff)) {
      std::fputs(TariffText(*tariff).c_str(), stdout);
    } else {
      status = Status::Refused(UnknownTariffText(options.shown_tariff, shipped));
    }
  } else if (status.ok()) {
    std::fputs(InForm(TariffListText(shipped), StandardOutputForm()).c_str(),
               stdout);
  }
  if (!status.ok()) {
    Messages errors(std::cerr, /*utf8=*/false, StandardErrorForm());
    ReportRefused(errors, status.text());
    errors.Flush();
    return kExitUsage;
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace durvo
