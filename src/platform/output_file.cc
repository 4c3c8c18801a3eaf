#include "platform/output_file.h"

#include <cerrno>

namespace durvo {

void OutputFile::Write(std::string_view text) {
  if (!status_.ok()) return;
  // Room for a whole block and the piece that fills it: a file written in
  // blocks grows its buffer once, not with every doubling on the way.
  if (pending_.capacity() < kBlockSize) pending_.reserve(2 * kBlockSize);
  pending_.append(text);
  if (pending_.size() >= kBlockSize) Flush();
}

Status OutputFile::Commit() {
  if (status_.ok()) Flush();
  return status_;
}

Status OutputFile::Empty() {
  pending_.clear();
  if (!status_.ok()) return status_;
  FileSystem& file_system = file_.file_system();
  int error = file_system.Truncate(file_.fd(), 0);
  if (error == 0) error = file_system.Seek(file_.fd(), 0);
  if (error != 0) {
    status_ = Status::FileFailed(file_.path(), error);
    return status_;
  }
  written_ = 0;
  return Status::Ok();
}

void OutputFile::Flush() {
  FileSystem& file_system = file_.file_system();
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t n = 0;
    int error = file_system.Write(file_.fd(), pending_.data() + done,
                                  pending_.size() - done, n);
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
                  ? Status::FileFailed(file_.path(), error, written_, cut_error)
                  : Status::FileFailed(file_.path(), error);
    pending_.clear();
    return;
  }
  written_ += static_cast<std::int64_t>(done);
  pending_.clear();
}

}  // namespace durvo
