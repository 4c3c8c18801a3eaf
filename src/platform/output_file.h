#ifndef DURVO_PLATFORM_OUTPUT_FILE_H_
#define DURVO_PLATFORM_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string_view>

#include "base/status.h"
#include "platform/file_handle.h"

namespace durvo {

// Text written to an open file in pieces. A piece is collected in memory
// and handed to the kernel by Commit in a single write call (retried only
// for a short write). A piece that cannot be written whole is cut off
// again, so the file never keeps part of one: a report whose entries are
// committed one by one is whole up to its last entry at any moment, even if
// the process is killed. Text beyond 64 KiB goes out in blocks before the
// commit; only bulk files (the index, an output under a temporary name)
// write that much at once.
//
// Write does not fail: the first failure is kept, nothing more is written,
// and the next Commit or Empty reports it.
class OutputFile {
 public:
  static constexpr std::size_t kBlockSize = 1 << 16;

  // Writes to `file`, from where its descriptor stands; `written` is the
  // size of what the file holds there (an appended file's size). The
  // handle must outlive the writer.
  explicit OutputFile(const FileHandle& file, std::int64_t written = 0)
      : file_(file), written_(written) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Inline, for the few short texts of every piece: a copy into the
  // buffer, whose size a text of constant length lets the compiler know.
  // (copy_n: an empty text may have no data at all, which memcpy may not
  // be given.)
  void Write(std::string_view text) {
    if (text.size() < kBlockSize - size_ && buffer_ != nullptr &&
        status_.ok()) {
      std::copy_n(text.data(), text.size(), buffer_.get() + size_);
      size_ += text.size();
      return;
    }
    WriteAndFlush(text);
  }
  void EndLine() { Write("\r\n"); }  // CR LF
  // Hands what was written since the last commit to the kernel as one
  // piece.
  Status Commit();
  // Cuts the file to nothing; it is written from its start again.
  Status Empty();
  // What the file holds as this writer made it.
  std::int64_t written() const { return written_; }
  // Ok, or the first failure, which ends the writing.
  const Status& status() const { return status_; }

 private:
  // Takes `text` into the buffer, writing out each block it fills.
  void WriteAndFlush(std::string_view text);
  // Writes what is pending. A piece the
  // file took only in part is cut off again; where that fails too, the
  // failure says from which byte on the file is damaged.
  void Flush();

  const FileHandle& file_;
  // Output not yet written, the first size_ of kBlockSize bytes; made at
  // the first write.
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::int64_t written_ = 0;  // the file's size as this writer made it
  Status status_;             // the first failure, kept for the next commit
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_OUTPUT_FILE_H_
