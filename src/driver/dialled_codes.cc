#include "driver/dialled_codes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/capped_text_map.h"
#include "base/destination_kind.h"
#include "driver/options.h"
#include "log/call_record.h"
#include "log/index_record.h"
#include "log/mailer_log.h"
#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "platform/line_reader.h"
#include "platform/packed_file.h"
#include "platform/process.h"

namespace durvo {
namespace {

// Takes the records a scan hands to an index, and keeps each domestic
// call's area code, as the run's reader reads it from the record.
class CodeIndex {
 public:
  Status Add(const IndexRecord& record);

  void Into(DialledCodes& dialled) const {
    codes_.ForEach([&](std::string_view code, std::uint64_t calls) {
      dialled.codes.push_back({std::string(code), calls});
    });
    dialled.calls_left_out = calls_left_out_;
  }

 private:
  CappedTextMap<std::uint64_t> codes_{kDialledCodesKept};
  std::uint64_t calls_left_out_ = 0;
};

// The mailer's log, the one format the tool ships.
const MailerLog<LineReader, CodeIndex> kMailerLog;

Status CodeIndex::Add(const IndexRecord& record) {
  const CallRecord call = kMailerLog.Read(record);
  if (call.destination_kind != kDomestic) return Status::Ok();
  if (std::uint64_t* calls = codes_.FindOrAdd(call.area_code.view())) {
    ++*calls;
  } else {
    ++calls_left_out_;
  }
  return Status::Ok();
}

Status ScanLines(LineReader& lines, CodeIndex& codes) {
  ScanCounts counts;
  DURVO_RETURN_IF_ERROR(kMailerLog.Scan(lines, codes, counts));
  return lines.status();
}

Status ScanLog(FileSystem& file_system, const std::string& name,
               CodeIndex& codes) {
  FileHandle file(file_system);
  if (name == kStandardInputName) {
    if (StandardInputWasClosed()) return Status::NotFound(name, kClosedAtStart);
    if (const Status opened = file.OpenStandardInput(name); !opened.ok()) {
      return Status::NotFound(name, opened.error());
    }
  } else {
    if (const Status opened = file.Open(name, FileSystem::Access::kRead);
        !opened.ok()) {
      return Status::NotFound(name, opened.error());
    }
    // A device would be read for ever (/dev/zero); a terminal is where a
    // log may be typed or pasted.
    const FileKind kind = file.kind();
    if ((kind == FileKind::kCharacterDevice &&
         !file_system.IsTerminal(file.fd())) ||
        kind == FileKind::kBlockDevice) {
      return Status::NotFound(name, kDeviceNotLog);
    }
  }
  std::string head;
  DURVO_RETURN_IF_ERROR(ReadHead(file, head));
  if (!LooksPacked(head)) {
    LineReader lines(file);
    lines.Preload(head);
    return ScanLines(lines, codes);
  }
  PackedFile packed(file, std::move(head));
  for (;;) {
    bool found = false;
    DURVO_RETURN_IF_ERROR(packed.NextMember(found));
    if (!found) return Status::Ok();
    LineReader lines(packed);
    DURVO_RETURN_IF_ERROR(ScanLines(lines, codes));
  }
}

}  // namespace

Status CollectDialledCodes(FileSystem& file_system,
                           std::span<const std::string> logs,
                           DialledCodes& dialled) {
  CodeIndex codes;
  for (const std::string& log : logs) {
    DURVO_RETURN_IF_ERROR(ScanLog(file_system, log, codes));
  }
  codes.Into(dialled);
  return Status::Ok();
}

}  // namespace durvo
