#include "driver/area_code_file.h"

#include <filesystem>

#include "platform/file_handle.h"
#include "platform/line_reader.h"

namespace durvo {
namespace {

std::int64_t FileClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::filesystem::file_time_type::clock::now().time_since_epoch())
      .count();
}

}  // namespace

Status AreaCodeFile::Refresh() {
  if (key_ &&
      std::chrono::steady_clock::now() - last_check_end_ < check_interval_) {
    return Status::Ok();
  }
  DURVO_RETURN_IF_ERROR(Check());
  last_check_end_ = std::chrono::steady_clock::now();
  return Status::Ok();
}

Status AreaCodeFile::Check() {
  // The key is taken before the file is read: should the file change in
  // between, the stored key is the older one and the next check reads again.
  FileIdentity key;
  DURVO_RETURN_IF_ERROR(IdentifyFile(file_system_, path_, key));
  if (key_ == key) {
    // Unchanged, down to its permissions: the index still answers as the
    // file would, unless a rewrite hid in the tick of its last write.
    if (!content_check_due_ ||
        FileClockNow() < key.modified_nanoseconds + racy_window_.count()) {
      return Status::Ok();
    }
    content_check_due_ = false;
    AreaCodeIndex now;
    const Status read = Read(AreaCodeIndexBuilder(/*memory_bound=*/0), now);
    if (read.ok() && now.digest() == index_.digest()) return Status::Ok();
    if (read.kind() == Status::Kind::kIo) return read;
  }
  key_.reset();
  loaded_ = false;
  const std::int64_t loaded_at = FileClockNow();
  DURVO_RETURN_IF_ERROR(Read(AreaCodeIndexBuilder(memory_bound_), index_));
  loaded_ = true;
  key_ = key;
  content_check_due_ =
      key.modified_nanoseconds + racy_window_.count() > loaded_at;
  return Status::Ok();
}

Status AreaCodeFile::Read(AreaCodeIndexBuilder builder, AreaCodeIndex& index) {
  // It is read again and again during the run: a FIFO or a device would
  // hold the run, or hand over something else each time.
  FileHandle file(file_system_);
  DURVO_RETURN_IF_ERROR(file.Open(path_, FileSystem::Access::kReadRegular));
  LineReader lines(file);
  // Reading on past a table short of a keyword would never end.
  while (!lines.AtEnd()) {
    if (builder.Add(lines.ReadLine())) break;
  }
  DURVO_RETURN_IF_ERROR(lines.status());
  DURVO_RETURN_IF_ERROR(file.Close());
  Status finished = builder.Finish(path_, index);
  keyword_near_miss_ = finished.ok() ? std::nullopt : builder.near_miss();
  return finished;
}

Status AreaCodeFile::IndexFor(std::string_view area_code,
                              const AreaCodeIndex*& index) {
  DURVO_RETURN_IF_ERROR(Refresh());
  index = &index_;
  if (index_.complete()) return Status::Ok();
  // Keywords and the area code from one reading, so that both come from
  // the same state of the file.
  DURVO_RETURN_IF_ERROR(
      Read(AreaCodeIndexBuilder(memory_bound_, area_code), one_code_));
  index = &one_code_;
  return Status::Ok();
}

}  // namespace durvo
