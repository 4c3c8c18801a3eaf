#include "driver/scan_logs.h"

#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar_date.h"
#include "driver/file_names.h"
#include "driver/log_formats.h"
#include "output/file_output.h"
#include "platform/counting_source.h"
#include "platform/line_reader.h"
#include "platform/packed_file.h"

namespace durvo {
namespace {

// A log as the outputs name it, from the name the scan knows it by ("-"
// for standard input, "ARCHIVE:MEMBER" for a member) and the argument it
// came from (`argument`: its place among the logs given).
LogFacts Described(const std::string& name, std::size_t argument,
                   const Options& options) {
  LogFacts log;
  log.standard_input = name == kStandardInputName;
  log.name = log.standard_input ? "die Standardeingabe" : name;
  log.given_as = options.logs[argument];
  // A member of a packed standard input is named as in standard input.
  if (const std::optional<std::string_view> member =
          MemberOfStandardInput(name);
      member && log.given_as == kStandardInputName) {
    log.name = std::string(*member) + " in der Standardeingabe";
  }
  log.argument = argument;
  return log;
}

std::optional<int> YearOf(const std::optional<std::int64_t>& modified) {
  if (!modified) return std::nullopt;
  return YearOfTime(*modified);
}

// Whether an output of the run records every log by its digest.
bool DigestsNeeded(const Options& options) {
  for (const OutputRequest& request : options.outputs) {
    if (request.kind->needs_digests) return true;
  }
  return false;
}

// What a log given is read from once more, should its content's digest be
// needed after its scan.
struct ReadAgain {
  bool possible = false;
  FileKey file;
};

ReadAgain ReadAgainOf(const LogSource& log) {
  ReadAgain again;
  const bool by_name = !log.standard_input() || log.copy != nullptr;
  if (by_name && log.file.kind() == FileKind::kRegular) {
    again.possible = log.file.Identify(again.file).ok();
  }
  return again;
}

// Scans each member of the packed log `log`, the `argument`-th given, a
// log of its own, into `scanned`. `modified`: the archive's date, for a
// member whose archive keeps none of its own. `digest`: each member kept
// one by one is digested as it is read.
Status ScanMembers(LogSource& log, std::size_t argument, std::string head,
                   std::optional<std::int64_t> modified, const Options& options,
                   const ReadAgain& again, bool digest, IndexFile& index,
                   std::vector<LogFacts>& scanned,
                   std::vector<LogContent>& contents) {
  PackedFile packed(log.file, std::move(head));
  bool first = true;
  // The members beyond the logs kept one by one, taken together. Their
  // calls follow each other in the index as the members do, so the entry
  // still knows its calls by their count.
  std::optional<std::size_t> together;
  for (std::size_t place = 0;; ++place) {
    bool found = false;
    DURVO_RETURN_IF_ERROR(packed.NextMember(found));
    if (!found) break;
    // Members taken together are no one log, and have no digest.
    CountingSource counted(packed,
                           digest && scanned.size() < kLogsKeptOneByOne);
    LineReader lines(counted);
    const std::size_t format = LogFormatOf(lines.Head());
    const RunLogFormat& reader = *LogFormats()[format];
    if (scanned.size() >= kLogsKeptOneByOne &&
        (!together || scanned[*together].format != format)) {
      LogFacts& rest = scanned.emplace_back(
          Described(log.standard_input() ? log.shown_name() : log.name,
                    argument, options));
      rest.first_of_argument = first;
      rest.after_listed_members = !first;
      rest.format = format;
      contents.emplace_back();
      together = scanned.size() - 1;
    }
    if (together) {
      first = false;
      ScanCounts counts;
      DURVO_RETURN_IF_ERROR(reader.Scan(lines, index, counts));
      DURVO_RETURN_IF_ERROR(lines.status());
      scanned[*together].scan.Fold(counts);
      ++scanned[*together].members_together;
      continue;
    }
    LogFacts& member = scanned.emplace_back(
        Described(packed.member_name(), argument, options));
    member.first_of_argument = first;
    member.format = format;
    // The member's own date, where its archive keeps one.
    const std::optional<std::int64_t> member_modified =
        packed.member_modified();
    member.modified_year = YearOf(member_modified ? member_modified : modified);
    first = false;
    DURVO_RETURN_IF_ERROR(reader.Scan(lines, index, member.scan));
    DURVO_RETURN_IF_ERROR(lines.status());
    DURVO_RETURN_IF_ERROR(counted.ReadToEnd());
    member.digest = counted.HexDigest();
    contents.push_back({counted.size(), again.possible, place, again.file});
  }
  return Status::Ok();
}

}  // namespace

Status ScanLogs(std::span<const std::unique_ptr<LogSource>> logs,
                const Options& options, IndexFile& index,
                std::vector<LogFacts>& scanned,
                std::vector<LogContent>& contents) {
  const bool digests_needed = DigestsNeeded(options);
  // Emptied first, so that nothing of an earlier run remains.
  DURVO_RETURN_IF_ERROR(index.Empty());
  for (std::size_t argument = 0; argument < logs.size(); ++argument) {
    LogSource& log = *logs[argument];
    // A log that the start-up check closed again is opened for its scan; a
    // pipe, a FIFO or standard input is still open from the check, since
    // it cannot be opened a second time.
    if (!log.file.is_open()) {
      DURVO_RETURN_IF_ERROR(log.file.Open(log.name, FileSystem::Access::kRead));
    }
    // A log read once only was looked at by its start-up check already.
    std::string head;
    if (log.head) {
      head = std::move(*log.head);
      log.head.reset();
    } else {
      DURVO_RETURN_IF_ERROR(ReadHead(log.file, head));
    }
    // A copy's date is the run's.
    std::optional<std::int64_t> modified;
    if (!log.copy) modified = log.file.ModifiedTime();
    const std::size_t members_before = scanned.size();
    const bool packed = LooksPacked(head);
    const ReadAgain again = ReadAgainOf(log);
    // A log that cannot be read again is digested now, unless nothing
    // could share its content: the run's only log, and not an archive.
    const bool digest =
        digests_needed || (!again.possible && (logs.size() > 1 || packed));
    if (packed) {
      DURVO_RETURN_IF_ERROR(ScanMembers(log, argument, std::move(head),
                                        modified, options, again, digest,
                                        index, scanned, contents));
    }
    // A plain log, or an archive without a file in it, stands in the
    // outputs as itself.
    if (scanned.size() == members_before) {
      LogFacts& plain =
          scanned.emplace_back(Described(log.name, argument, options));
      plain.modified_year = YearOf(modified);
      LogContent& content = contents.emplace_back();
      if (!packed) {
        FileSource file(log.file);
        CountingSource counted(file, digest);
        counted.CountBefore(head);
        LineReader lines(counted);
        lines.Preload(head);
        plain.format = LogFormatOf(lines.Head());
        DURVO_RETURN_IF_ERROR(
            LogFormats()[plain.format]->Scan(lines, index, plain.scan));
        DURVO_RETURN_IF_ERROR(lines.status());
        DURVO_RETURN_IF_ERROR(counted.ReadToEnd());
        plain.digest = counted.HexDigest();
        content = {counted.size(), again.possible, std::nullopt, again.file};
      }
    }
    DURVO_RETURN_IF_ERROR(log.file.Close());
  }
  return index.StartReading();
}

}  // namespace durvo
