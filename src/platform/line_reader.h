#ifndef DURVO_PLATFORM_LINE_READER_H_
#define DURVO_PLATFORM_LINE_READER_H_

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/byte_source.h"
#include "platform/file_handle.h"

namespace durvo {

// The lines of an open file of single-byte text, read in large blocks:
// logs can be gigabytes. A line ends at CR LF, LF or CR; ReadLine returns
// at most its first kMaxLineLength characters and skips the rest. The byte
// 0x1A ends the file. A read at the end yields an empty line.
//
// A read that fails ends the lines as the end of the file does: AtEnd is
// true from then on, and status() says why. Whoever reads to the end asks
// status() once, not after every line.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = 255;
  static constexpr std::size_t kBlockSize = 1 << 16;
  static constexpr char kEndOfFileMark = 0x1A;

  // Reads `file` from where its descriptor stands. The handle must outlive
  // the reader.
  explicit LineReader(const FileHandle& file);
  // Reads `source` (a member of a packed log), which must outlive the
  // reader; it cannot be read again from its start.
  explicit LineReader(ByteSource& source);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The returned view stays valid until the next ReadLine or Rewind, AtEnd
  // included: most lines are handed out straight from the read block, and a
  // line that ends with the block is copied first.
  std::string_view ReadLine();
  // Reads lines.size() lines, at most kMaxGroup, as ReadLine would, and all
  // their views stay valid until the next read. A group that lies inside
  // the block is handed out from it; one that crosses its end is copied.
  static constexpr std::size_t kMaxGroup = 4;
  void ReadLines(std::span<std::string_view> lines);
  // Reads as ReadLine does, but first passes over the lines whose byte in
  // `column` (counted from 1) is none that `wanted` marks, or that end
  // before it, and counts them in `skipped`: most lines of a log are lines
  // a scan need not look at, and this costs them little more than finding
  // their ends. The line it returns is the first wanted one, or one it must
  // leave to ReadLine: across the block's end, or possibly the file's last,
  // which the caller looks at whatever it holds.
  using ByteSet = std::array<bool, 256>;
  std::string_view ReadLineSkipping(std::size_t column, const ByteSet& wanted,
                                    std::size_t& skipped);
  // True when only the end of the file is left, or a 0x1A was met, or a
  // read failed.
  bool AtEnd() {
    // Asked before every line: a byte of the block ahead answers it without
    // a call.
    if (pos_ < end_ && block_[pos_] != kEndOfFileMark) return false;
    return AtEndOfBlock();
  }
  // The bytes not yet handed out of the block, the first block read where
  // none is held: before the first line, the start of the file, by which a
  // log's format is told. The view stays valid until the next read.
  std::string_view Head();
  // Ok, or why a read failed.
  const Status& status() const { return status_; }

  // Reads from the file's start again.
  Status Rewind();
  // Hands out `bytes` before what the file holds from where it stands: the
  // start of a pipe that has been looked at already. Before the first
  // read only, and at most kBlockSize bytes.
  void Preload(std::string_view bytes);

 private:
  bool Fill();  // reads the next block; false at the end
  bool AtEndOfBlock();
  bool PeekByte(unsigned char& byte);
  void AppendUpToMax(std::string_view piece);  // to line_, at most 255

  const FileHandle* file_ = nullptr;  // or
  ByteSource* source_ = nullptr;
  std::unique_ptr<char[]> block_;  // the block being read
  std::size_t pos_ = 0;            // next unread byte in block_
  std::size_t end_ = 0;            // bytes held in block_
  bool hit_end_ = false;           // the system reported the end, or 0x1A met
  Status status_;
  std::string line_;  // a line that must outlive its block
  std::array<std::string, kMaxGroup> group_;  // a group across blocks
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_LINE_READER_H_
