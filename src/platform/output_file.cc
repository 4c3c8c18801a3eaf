#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>

namespace durvo {

void OutputFile::WriteAndFlush(std::string_view text) {
  if (!status_.ok()) return;
  if (buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kBlockSize);
  while (!text.empty()) {
    const std::size_t taken = std::min(text.size(), kBlockSize - size_);
    std::copy_n(text.data(), taken, buffer_.get() + size_);
    size_ += taken;
    text.remove_prefix(taken);
    if (size_ == kBlockSize) {
      Flush();
      if (!status_.ok()) return;
    }
  }
}

Status OutputFile::Commit() {
  if (status_.ok()) Flush();
  return status_;
}

Status OutputFile::Empty() {
  size_ = 0;
  if (!status_.ok()) return status_;
  FileSystem& file_system = file_.file_system();
  int error = file_system.Truncate(file_.fd(), 0);
  if (error == 0) error = file_system.Seek(file_.fd(), 0);
  if (error != 0) {
    status_ = Status::Io(file_.path(), error);
    return status_;
  }
  written_ = 0;
  return Status::Ok();
}

void OutputFile::Flush() {
  FileSystem& file_system = file_.file_system();
  std::size_t done = 0;
  while (done < size_) {
    std::size_t n = 0;
    int error =
        file_system.Write(file_.fd(), buffer_.get() + done, size_ - done, n);
    if (error == 0 && n > 0) {
      done += n;
      continue;
    }
    if (error == 0) error = EIO;
    // A full disk can take part of a piece and refuse the rest: cut the
    // part off again, so that the file ends with the last whole piece.
    const int cut_error =
        done > 0 ? file_system.Truncate(file_.fd(), written_) : 0;
    status_ = cut_error != 0
                  ? Status::Io(file_.path(), error, written_, cut_error)
                  : Status::Io(file_.path(), error);
    size_ = 0;
    return;
  }
  written_ += static_cast<std::int64_t>(done);
  size_ = 0;
}

}  // namespace durvo
