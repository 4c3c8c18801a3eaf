// Start-up: the checks of the user's files, then every output made ready,
// each compared with every file of the run before anything is written.
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "driver/file_names.h"
#include "driver/run.h"
#include "output/diagnostics.h"
#include "platform/file_error.h"
#include "platform/packed_file.h"
#include "platform/private_directory.h"
#include "platform/process.h"

namespace durvo {
namespace {

// What a log read once only is copied by.
constexpr std::size_t kCopyBlockSize = 1 << 16;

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

// Where a log that can be read once only is kept while the run reads it:
// the copy's failures name the log as the user knows it, and the copy.
std::string KeptIn(const LogSource& log, const std::string& path) {
  return log.shown_name() + " (ihr Zwischenspeicher " + path + ")";
}

}  // namespace

// A packed log that can be read once only (standard input, a FIFO) is
// copied into a file of the run's own, and read from there from now on:
// the check below must read it whole before the report is touched, and the
// scan must read it once more. `head` holds its first bytes, read already.
Status Run::KeepInTemporaryFile(LogSource& log, std::string_view head) {
  FileSystem& file_system = environment_.file_system;
  auto directory = std::make_unique<PrivateDirectory>(file_system);
  if (const Status made = directory->Create("log"); !made.ok()) {
    return Status::Io(KeptIn(log, made.file()), made.error());
  }
  const std::string& path = directory->file_path();
  FileHandle copy(file_system);
  if (const Status opened = copy.Open(path, FileSystem::Access::kCreateNew);
      !opened.ok()) {
    return Status::Io(KeptIn(log, path), opened.error());
  }
  std::unique_ptr<char[]> block(new char[kCopyBlockSize]);
  std::string_view bytes = head;
  while (!bytes.empty()) {
    std::size_t written = 0;
    if (int error = file_system.Write(copy.fd(), bytes.data(), bytes.size(),
                                      written);
        error != 0 || written == 0) {
      // A write that takes nothing, and says nothing, is a full disk.
      return Status::Io(KeptIn(log, path), error != 0 ? error : ENOSPC);
    }
    bytes.remove_prefix(written);
    if (bytes.empty()) {
      std::size_t read = 0;
      if (const int error = file_system.Read(log.file.fd(), block.get(),
                                             kCopyBlockSize, read);
          error != 0) {
        return Status::Io(log.file.path(), error);
      }
      bytes = std::string_view(block.get(), read);
    }
  }
  if (const Status closed = copy.Close(); !closed.ok()) {
    return Status::Io(KeptIn(log, path), closed.error());
  }
  DURVO_RETURN_IF_ERROR(log.file.Close());
  if (const Status opened =
          log.file.Open(path, FileSystem::Access::kRead, log.name);
      !opened.ok()) {
    return Status::Io(KeptIn(log, path), opened.error());
  }
  log.copy = std::move(directory);
  return Status::Ok();
}

// Whether a packed log can be unpacked whole, if it is packed: a damaged,
// cut or encrypted archive, or one this build cannot unpack, stops the run
// here, before the report is touched, as does a read that fails. A log
// read once only keeps the bytes looked at for its scan; any other is left
// at its start.
Status Run::CheckPacked(LogSource& log) {
  FileHandle& file = log.file;
  std::string head;
  DURVO_RETURN_IF_ERROR(ReadHead(file, head));
  const bool regular = file.kind() == FileKind::kRegular;
  if (!LooksPacked(head)) {
    if (!regular || log.standard_input()) {
      log.head = std::move(head);
      return Status::Ok();
    }
  } else {
    if (!regular) {
      DURVO_RETURN_IF_ERROR(KeepInTemporaryFile(log, head));
      DURVO_RETURN_IF_ERROR(ReadHead(file, head));
    }
    if (Status packed = CheckPackedWhole(file, std::move(head)); !packed.ok()) {
      if (packed.kind() != Status::Kind::kBadData) return packed;
      outputs_.listing.ShowLogNotFound();
      if (log.standard_input()) {
        ReportStandardInputUnreadable(
            environment_.errors, packed.error(),
            MemberOfStandardInput(packed.file()).value_or(""));
      } else {
        ReportLogUnreadable(environment_.errors, packed.file(), packed.error());
      }
      return packed;
    }
  }
  if (const int error = file.file_system().Seek(file.fd(), 0); error != 0) {
    return Status::Io(file.path(), error);
  }
  return Status::Ok();
}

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
    outputs_.listing.ShowConfigMissing();
    ReportTableUnreadable(
        environment_.errors,
        InCurrentDirectory(environment_.file_system, kConfigFileName),
        opened.error());
    return Status::NotFound(opened.file(), opened.error());
  }
  DURVO_RETURN_IF_ERROR(
      Join("die Vorwahltabelle " + std::string(kConfigFileName), config));
  DURVO_RETURN_IF_ERROR(config.Close());
  return area_codes_.Refresh();  // an incomplete table stops the run here
}

// Every log must open, and a packed one that is a regular file must
// unpack. A log that can be read once only (a FIFO, standard input) stays
// open from here: opening it again could block for ever, or find nothing;
// it is looked at once the outputs are ready (CheckLogsReadOnce). A regular
// file after the first is closed again and opened for its own scan, so
// that a run over hundreds of logs needs no more descriptors than a run
// over one.
Status Run::CheckLogs() {
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    LogSource& log = *logs_[i];
    if (log.standard_input()) {
      // Checked like any log: a closed one, one open for writing only, or
      // a directory cannot be read.
      const Status opened = StandardInputWasClosed()
                                ? Status::Io(log.name, kClosedAtStart)
                                : log.file.OpenStandardInput(log.name);
      if (!opened.ok()) {
        outputs_.listing.ShowLogNotFound();
        ReportStandardInputUnreadable(environment_.errors, opened.error());
        return Status::NotFound(opened.file(), opened.error());
      }
      DURVO_RETURN_IF_ERROR(Join(log.shown_name(), log.file));
    } else {
      if (const Status opened =
              log.file.Open(log.name, FileSystem::Access::kRead);
          !opened.ok()) {
        outputs_.listing.ShowLogNotFound();
        ReportLogUnreadable(environment_.errors, log.name, opened.error());
        return Status::NotFound(log.name, opened.error());
      }
      DURVO_RETURN_IF_ERROR(Join("das Log " + log.name, log.file));
      // A device would be read for ever (/dev/zero), or hand over what no
      // log holds; a terminal is where a user may type or paste one.
      const FileKind kind = log.file.kind();
      if ((kind == FileKind::kCharacterDevice &&
           !environment_.file_system.IsTerminal(log.file.fd())) ||
          kind == FileKind::kBlockDevice) {
        outputs_.listing.ShowLogNotFound();
        ReportLogUnreadable(environment_.errors, log.name, kDeviceNotLog);
        return Status::NotFound(log.name, kDeviceNotLog);
      }
    }
    if (log.file.kind() != FileKind::kRegular) continue;
    DURVO_RETURN_IF_ERROR(CheckPacked(log));
    if (i > 0 && !log.standard_input()) {
      DURVO_RETURN_IF_ERROR(log.file.Close());
    }
  }
  return Status::Ok();
}

// The logs that can be read once only, each read up to its first bytes
// (to its end where it is packed): done once every output is ready, so
// that whoever feeds a pipe finds the run waiting for it with its files
// made, and still before the report is touched.
Status Run::CheckLogsReadOnce() {
  for (auto& log : logs_) {
    if (log->file.is_open() && log->file.kind() != FileKind::kRegular) {
      DURVO_RETURN_IF_ERROR(CheckPacked(*log));
    }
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
      return Status::Io(file_output.path, error);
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
// file of the run before the first byte goes into any of them; then the
// logs read once only are looked at, and only then is the report cut and
// given its header. A failure leaves an earlier report as it was, and
// removes one the run made.
Status Run::PrepareOutputs() {
  DURVO_RETURN_IF_ERROR(outputs_.report.Open());
  Status prepared = own_files_.Add(
      "der Bericht " + std::string(kReportFileName), outputs_.report.key());
  for (const FileOutputKind& kind : FileOutputKinds()) {
    for (FileOutputOf& file_output : outputs_.files) {
      if (prepared.ok() && file_output.kind == &kind) {
        prepared = PrepareReplacement(file_output);
      }
    }
  }
  if (prepared.ok()) prepared = CheckLogsReadOnce();
  if (!prepared.ok()) {
    outputs_.report.Abandon();
    return prepared;
  }
  return outputs_.report.Start();
}

Status Run::StartUp() {
  if (options_.logs.empty()) {
    outputs_.listing.ShowNoLogGiven();
    ReportNoLogGiven(environment_.errors);
    return Status::BadUsage();
  }
  DURVO_RETURN_IF_ERROR(CheckTable());
  DURVO_RETURN_IF_ERROR(CheckLogs());
  DURVO_RETURN_IF_ERROR(PrepareOutputs());

  outputs_.listing.ShowIndexBuilding();
  // A report of one month, or of some days, must never pass for one of
  // the whole log.
  if (options_.month) {
    outputs_.listing.ShowMonthNote(options_.month->Shown());
  }
  if (!options_.range.empty()) outputs_.listing.ShowNote(options_.range.Note());
  return Status::Ok();
}

}  // namespace durvo
