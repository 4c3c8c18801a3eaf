// Start-up: the checks of the user's files, then every output made ready,
// each compared with every file of the run before anything is written.
#include <string>

#include "base/month.h"
#include "driver/file_names.h"
#include "driver/run.h"
#include "output/diagnostics.h"
#include "platform/file_error.h"
#include "platform/packed_file.h"
#include "platform/process.h"

namespace durvo {
namespace {

// Where the user's file is looked for, for the message: the current
// directory, as the file system names it.
std::string InCurrentDirectory(FileSystem& file_system, std::string_view name) {
  std::string here;
  if (file_system.CurrentDirectory(here) != 0) return std::string(name);
  if (!here.empty() && here.back() != '/' &&
      here.back() != PreferredSeparator()) {
    here += PreferredSeparator();
  }
  return here + std::string(name);
}

bool IsPackingError(const Status& status) {
  return status.code() == Status::Code::kFileFailed &&
         (status.error() == kDamagedPacking ||
          status.error() == kPackingNotBuiltIn ||
          status.error() == kPackingNeedsFile);
}

// Whether a regular file's first member can be unpacked, if it is packed;
// the file is left at its start.
Status CheckPacked(const FileHandle& file) {
  std::string head;
  DURVO_RETURN_IF_ERROR(ReadHead(file, head));
  if (LooksPacked(head)) {
    PackedFile packed(file, std::move(head));
    bool found = false;
    DURVO_RETURN_IF_ERROR(packed.NextMember(found));
    if (found) {
      // The member's first block: a damaged stream shows at once.
      char block[512];
      std::size_t done = 0;
      DURVO_RETURN_IF_ERROR(packed.Read(block, sizeof block, done));
    }
  }
  if (const int error = file.file_system().Seek(file.fd(), 0); error != 0) {
    return Status::FileFailed(file.path(), error);
  }
  return Status::Ok();
}

}  // namespace

Status Run::Join(std::string name, const FileHandle& file) {
  FileKey key;
  DURVO_RETURN_IF_ERROR(file.Identify(key));
  return own_files_.Add(std::move(name), key);
}

// durvo.cfg must be there, readable, a regular file, and complete.
Status Run::CheckTable() {
  FileHandle config(environment_.file_system);
  if (const Status opened = config.Open(std::string(kConfigFileName),
                                        FileSystem::Access::kReadRegular);
      !opened.ok()) {
    listing_.ShowConfigMissing();
    ReportTableUnreadable(
        environment_.errors,
        InCurrentDirectory(environment_.file_system, kConfigFileName),
        opened.error());
    return Status::Stopped();
  }
  DURVO_RETURN_IF_ERROR(
      Join("die Vorwahltabelle " + std::string(kConfigFileName), config));
  DURVO_RETURN_IF_ERROR(config.Close());
  return area_codes_.Refresh();  // an incomplete table stops the run here
}

// Every log must open. A log that can be read once only (a FIFO, a device,
// standard input) stays open from here: opening it again could block for
// ever, or find nothing. A regular file after the first is closed again and
// opened for its own scan, so that a run over hundreds of logs needs no
// more descriptors than a run over one.
Status Run::CheckLogs() {
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    LogSource& log = *logs_[i];
    if (log.standard_input()) {
      // Checked like any log: a closed one, one open for writing only, or
      // a directory cannot be read.
      const Status opened = StandardInputWasClosed()
                                ? Status::FileFailed(log.name, kClosedAtStart)
                                : log.file.OpenStandardInput(log.name);
      if (!opened.ok()) {
        listing_.ShowLogNotFound();
        ReportStandardInputUnreadable(environment_.errors, opened.error());
        return Status::Stopped();
      }
      DURVO_RETURN_IF_ERROR(Join(log.shown_name(), log.file));
      continue;
    }
    if (const Status opened =
            log.file.Open(log.name, FileSystem::Access::kRead);
        !opened.ok()) {
      listing_.ShowLogNotFound();
      ReportLogUnreadable(environment_.errors, log.name, opened.error());
      return Status::Stopped();
    }
    DURVO_RETURN_IF_ERROR(Join("das Log " + log.name, log.file));
    // A device would be read for ever (/dev/zero), or hand over what no
    // log holds; a terminal is where a user may type or paste one.
    const FileKind kind = log.file.kind();
    if ((kind == FileKind::kCharacterDevice &&
         !environment_.file_system.IsTerminal(log.file.fd())) ||
        kind == FileKind::kBlockDevice) {
      listing_.ShowLogNotFound();
      ReportLogUnreadable(environment_.errors, log.name, kDeviceNotLog);
      return Status::Stopped();
    }
    if (kind != FileKind::kRegular) continue;
    // A packed log that cannot be unpacked, or that this build cannot
    // unpack, stops the run here, before the report is touched; one that
    // can be read once only is found out by its scan.
    if (const Status packed = CheckPacked(log.file); !packed.ok()) {
      // A read that fails is a failure of the file, as in the scan.
      if (!IsPackingError(packed)) return packed;
      listing_.ShowLogNotFound();
      ReportLogUnreadable(environment_.errors, packed.text(), packed.error());
      return Status::Stopped();
    }
    if (i > 0) DURVO_RETURN_IF_ERROR(log.file.Close());
  }
  return Status::Ok();
}

Status Run::RecheckTarget(FileOutputOf& file_output, bool follow_path) {
  if (file_output.path == kStandardOutputName) return Status::Ok();
  OutputTarget& target = file_output.target;
  const std::optional<FileKey> seen = target.existing;
  FileSystem& file_system = environment_.file_system;
  if (follow_path) {
    DURVO_RETURN_IF_ERROR(
        LocateOutputTarget(file_system, file_output.path, target));
  } else {
    FileIdentity identity;
    const int error = file_system.Identify(target.path, identity);
    if (error != 0 && error != ENOENT) {
      return Status::FileFailed(file_output.path, error);
    }
    target.existing.reset();
    if (error == 0) target.existing = identity.key;
  }
  if (!target.existing) return Status::Ok();
  const std::string name =
      std::string(file_output.kind->role) + " " + file_output.path;
  if (target.existing != seen) {
    if (const Status replaceable =
            CheckReplaceable(file_system, target, file_output.kind->recognises);
        !replaceable.ok()) {
      return Status::Refused(OutputRefusalText(
          file_output.kind->role, file_output.path, target.path,
          replaceable.error(), target.existing->kind));
    }
  }
  return own_files_.Find(name, *target.existing);
}

// An output written under a temporary name: its target is looked at once
// more, now that the report exists (a bind mount or a link can make them
// one), then its temporary file is made. It joins the run's own files.
Status Run::PrepareReplacement(FileOutputOf& file_output) {
  DURVO_RETURN_IF_ERROR(RecheckTarget(file_output, /*follow_path=*/true));
  FileOutput& output = *file_output.output;
  DURVO_RETURN_IF_ERROR(output.Create(file_output.target));
  if (file_output.path == kStandardOutputName) return Status::Ok();
  return own_files_.Add(
      std::string(file_output.kind->role) + " " + file_output.path,
      output.file().temporary_key());
}

// The report and the outputs' files are opened, each compared with every
// file of the run before the first byte goes into any of them; only then is
// the report cut and given its header. A failure leaves an earlier report
// as it was, and removes one the run made.
Status Run::PrepareOutputs() {
  DURVO_RETURN_IF_ERROR(report_.Open());
  Status prepared = own_files_.Add(
      "der Bericht " + std::string(kReportFileName), report_.key());
  for (const FileOutputKind& kind : FileOutputKinds()) {
    for (FileOutputOf& file_output : file_outputs_) {
      if (prepared.ok() && file_output.kind == &kind) {
        prepared = PrepareReplacement(file_output);
      }
    }
  }
  if (!prepared.ok()) {
    report_.Abandon();
    return prepared;
  }
  return report_.Start();
}

Status Run::StartUp() {
  if (options_.logs.empty()) {
    listing_.ShowNoLogGiven();
    ReportNoLogGiven(environment_.errors);
    return Status::Stopped();
  }
  DURVO_RETURN_IF_ERROR(CheckTable());
  DURVO_RETURN_IF_ERROR(CheckLogs());
  DURVO_RETURN_IF_ERROR(PrepareOutputs());

  listing_.ShowIndexBuilding();
  // A report of one month, or of some days, must never pass for one of
  // the whole log.
  if (options_.month) {
    listing_.ShowMonthNote(kMonthAbbreviations[*options_.month - 1]);
  }
  if (!options_.range.empty()) listing_.ShowNote(options_.range.Note());
  return Status::Ok();
}

}  // namespace durvo
