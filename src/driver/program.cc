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
#include "driver/dialled_codes.h"
#include "driver/file_names.h"
#include "driver/own_files.h"
#include "driver/run.h"
#include "driver/tariff_files.h"
#include "output/diagnostics.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/run_lock.h"
#include "zones/network_centres.h"
#include "zones/zone_draft.h"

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
  const std::string& file = failure.file();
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

// `phase`: what the run was doing when it ended. `standard_output_error`:
// that of an output given "-", which stops the output, not the run.
Status RunToEnd(const RunEnvironment& environment, const Options& options,
                Phase& phase, int& standard_output_error) {
  phase = Phase::kCommandLine;
  RunTariffs tariffs;
  DURVO_RETURN_IF_ERROR(
      ChooseTariffs(environment.file_system, options, tariffs));
  // Before anything is touched: one file in two roles would have the run
  // overwrite one with the other, and an output path may name a file the
  // tool did not write.
  phase = Phase::kOwnFiles;
  DURVO_RETURN_IF_ERROR(FindOwnFileClash(environment.file_system, options,
                                         environment.listing_fd));
  std::vector<OutputTarget> targets;
  DURVO_RETURN_IF_ERROR(CheckOutputTargets(environment, options, targets));
  // Before anything touches the index or the report: a second run in this
  // directory would share both.
  phase = Phase::kLock;
  RunLock lock(environment.file_system);
  DURVO_RETURN_IF_ERROR(lock.TryAcquire(std::string(kIndexFileName)));
  Run run(environment, options, tariffs.book, std::move(targets));
  Status status = run.Execute(phase);
  standard_output_error = run.StandardOutputError();
  return status;
}

// Says `failure`, which ends the run with `exit_status`, where the place
// that found it has not: a start-up check says its piece on the listing
// and on standard error at once, and a fault in durvo.cfg is said before
// the closing steps (Run::Execute).
void ReportFailure(const RunEnvironment& environment, const Options& options,
                   const Status& failure, Phase phase, int exit_status) {
  if (exit_status == kExitFileFailed) {
    // The listing so far comes before the message.
    environment.console.Flush();
    ReportFileError(environment.errors, failure,
                    FailurePlace(options, failure));
  } else if (failure.kind() == Status::Kind::kBusy) {
    ReportBusy(environment.errors);
  } else if (phase == Phase::kLock) {
    ReportLockUnavailable(
        environment.errors,
        DirectoryShown(environment.file_system, failure.file()),
        failure.error());
  } else if (failure.kind() == Status::Kind::kNotWritable) {
    ReportDirectoryNotWritable(
        environment.errors, DirectoryShown(environment.file_system, "."),
        failure.file(), kReportFileName, failure.error());
  } else if (exit_status == kExitUsage && !failure.message().empty()) {
    ReportRefused(environment.errors, failure.message());
  }
}

}  // namespace

int ExitStatus(Status::Kind kind, Phase phase) {
  using Kind = Status::Kind;
  if (kind == Kind::kOk) return kExitOk;
  // Nothing has been touched yet: whatever fails is the command line's, a
  // tariff file that cannot be read included.
  if (phase == Phase::kCommandLine) return kExitUsage;
  // Without the lock there is no run: another one holds it, or the
  // directory cannot be locked.
  if (phase == Phase::kLock) return kExitUsageOrInput;
  switch (kind) {
    case Kind::kRefused:
      return kExitUsage;
    case Kind::kIo:
      return kExitFileFailed;
    case Kind::kBadData:
      // A log that unpacked whole at its start-up check and not in its
      // scan has changed under the run: its reading failed.
      return phase == Phase::kScan ? kExitFileFailed : kExitUsageOrInput;
    case Kind::kBadUsage:  // no log given, found at start-up
    case Kind::kNotFound:
    case Kind::kNotWritable:
    case Kind::kBusy:
      return kExitUsageOrInput;
    case Kind::kOk:
      break;
  }
  return kExitOk;
}

int RunProgram(const RunEnvironment& environment, const Options& options) {
  Phase phase = Phase::kCommandLine;
  int output_error = 0;
  const Status status = RunToEnd(environment, options, phase, output_error);
  const int exit_status = ExitStatus(status.kind(), phase);
  if (!status.ok()) {
    ReportFailure(environment, options, status, phase, exit_status);
    // The run ended at once, and standard output with it.
    if (exit_status == kExitFileFailed) return exit_status;
  }
  // What nobody could receive on standard output, the listing or an
  // output given "-", stops what went there, not the run. A reader that
  // went away on purpose (`| head`) is no failure.
  for (const int error : {environment.console.OutputError(), output_error}) {
    if (error != 0 && error != EPIPE) {
      ReportListingLost(environment.errors, error);
      return ExitStatus(Status::Kind::kIo, Phase::kFinish);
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
      status =
          Status::BadUsage(UnknownTariffText(options.shown_tariff, shipped));
    }
  } else if (status.ok()) {
    std::fputs(InForm(TariffListText(shipped), StandardOutputForm()).c_str(),
               stdout);
  }
  if (!status.ok()) {
    Messages errors(std::cerr, /*utf8=*/false, StandardErrorForm());
    ReportRefused(errors, status.message());
    errors.Flush();
    return ExitStatus(status.kind(), Phase::kCommandLine);
  }
  // Written as a run's outputs are at its end.
  return std::fflush(stdout) == 0
             ? kExitOk
             : ExitStatus(Status::Kind::kIo, Phase::kFinish);
}

int ShowZoneDraft(FileSystem& file_system, const Options& options) {
  Messages errors(std::cerr, /*utf8=*/false, StandardErrorForm());
  const std::span<const NetworkCentre> centres = NetworkCentres();
  const NetworkCentre* own =
      FindNetworkCentre(centres, options.zone_draft_code);
  if (own == nullptr) {
    const std::string& code = options.zone_draft_code;
    ReportRefused(errors, "die Vorwahl " +
                              (code.starts_with('0') ? code : "0" + code) +
                              " steht in keinem Ortsnetz der Tabelle (" +
                              std::string(kNetworkCentresPublisher) +
                              ", Stand " + std::string(kNetworkCentresDate) +
                              "); --zonen braucht die eigene Vorwahl, etwa "
                              "0221");
    errors.Flush();
    return ExitStatus(Status::Kind::kBadUsage, Phase::kCommandLine);
  }
  DialledCodes dialled;
  if (!options.logs.empty()) {
    const Status read =
        CollectDialledCodes(file_system, options.logs, dialled);
    if (!read.ok()) {
      // As a run's start-up says it of a log it cannot open or unpack; a
      // read that fails is a failed file operation.
      const bool standard_input =
          read.file() == kStandardInputName ||
          (MemberOfStandardInput(read.file()).has_value() &&
           std::find(options.logs.begin(), options.logs.end(),
                     read.file()) == options.logs.end());
      if (read.kind() == Status::Kind::kIo) {
        ReportFileError(errors, read, FailurePlace(options, read));
        return ExitStatus(read.kind(), Phase::kScan);
      }
      if (standard_input) {
        ReportStandardInputUnreadable(
            errors, read.error(),
            MemberOfStandardInput(read.file()).value_or(""));
      } else {
        ReportLogUnreadable(errors, read.file(), read.error());
      }
      errors.Flush();
      return ExitStatus(Status::Kind::kNotFound, Phase::kStartUp);
    }
  }
  const std::string draft =
      ZoneDraft(*own, centres, options.logs.empty() ? nullptr : &dialled);
  if (std::fwrite(draft.data(), 1, draft.size(), stdout) != draft.size() ||
      std::fflush(stdout) != 0) {
    // A reader that went away on purpose (`| head`) is no failure.
    if (errno == EPIPE) return kExitOk;
    ReportListingLost(errors, errno);
    errors.Flush();
    return ExitStatus(Status::Kind::kIo, Phase::kFinish);
  }
  return kExitOk;
}

}  // namespace durvo
