#include "platform/text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/number_text.h"
#include "platform/file_error.h"
#include "platform/file_system.h"

namespace durvo {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr char kEndOfFileMark = 0x1A;

// Bytes that end a line: LF, CR (alone or before LF) and 0x1A, which ends
// the file as well.
constexpr std::array<bool, 256> kLineEndBytes = [] {
  std::array<bool, 256> ends{};
  ends['\n'] = ends['\r'] = ends[static_cast<unsigned char>(kEndOfFileMark)] =
      true;
  return ends;
}();

// Each byte of `word` that equals the byte repeated in `pattern` gets its
// top bit set; above the lowest such byte others may be set as well, which
// is why only the lowest one is used.
constexpr std::uint64_t MatchingBytes(std::uint64_t word,
                                      std::uint64_t pattern) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint64_t x = word ^ pattern;
  return (x - kOnes) & ~x & kHighBits;
}

// Offset of the first CR, LF or 0x1A in [text, text + size), or size: one
// pass over the bytes, whatever mix of line ends the file uses (CR LF, LF
// alone, CR alone). Sixteen bytes at a time where the processor has SSE2
// (every x86-64), eight elsewhere. Measured on a 300 MB log, this one pass
// took 68 ms against 97 ms for strcspn and 107 ms for three memchr.
std::size_t FindLineEnd(const char* text, std::size_t size) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eof = _mm_set1_epi8(kEndOfFileMark);
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
        _mm_cmpeq_epi8(bytes, eof));
    if (const int mask = _mm_movemask_epi8(hits); mask != 0) {
      return i + static_cast<std::size_t>(
                     std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLf = 0x0a0a0a0a0a0a0a0a;
    constexpr std::uint64_t kCr = 0x0d0d0d0d0d0d0d0d;
    constexpr std::uint64_t kEof = 0x1a1a1a1a1a1a1a1a;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + i, sizeof word);
      const std::uint64_t hits = MatchingBytes(word, kLf) |
                                 MatchingBytes(word, kCr) |
                                 MatchingBytes(word, kEof);
      if (hits != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
      }
    }
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (i < size && !kLineEndBytes[bytes[i]]) ++i;
  return i;
}

}  // namespace

TextFile::~TextFile() {
  // Unwinding after an error: nothing to report.
  if (fd_ >= 0 && !standard_input_) file_system_.Close(fd_);
}

void TextFile::Bind(std::string path) {
  if (is_open()) Close();
  path_ = std::move(path);
}

void TextFile::Fail(int error) const {
  if (cut_error_ != 0) throw FileError(path_, error, written_, cut_error_);
  throw FileError(path_, error);
}

int TextFile::TryOpen(FileSystem::Access access) {
  if (is_open()) Close();
  if (path_.empty()) return ENOENT;
  const bool reading = access == FileSystem::Access::kRead;
  if (reading && regular_only_) access = FileSystem::Access::kReadRegular;
  int fd = -1;
  if (const int error = RetryOnInterrupt(
          [&] { return file_system_.Open(path_, access, fd); });
      error != 0) {
    return error;
  }
  // A directory opens on some systems but reads as an error; refuse it
  // here, where the caller can still say so. A file whose kind cannot be
  // told is read, and any real fault shows then.
  key_.reset();
  if (reading) {
    FileKey key;
    if (RetryOnInterrupt([&] { return file_system_.IdentifyOpen(fd, key); }) ==
        0) {
      key_ = key;
      if (key.kind == FileKind::kDirectory ||
          (regular_only_ && key.kind != FileKind::kRegular)) {
        file_system_.Close(fd);
        return key.kind == FileKind::kDirectory ? EISDIR : kNotRegularFile;
      }
    }
  }
  standard_input_ = false;
  written_ = 0;
  if (access == FileSystem::Access::kAppend) {
    if (const int error = RetryOnInterrupt(
            [&] { return file_system_.SeekToEnd(fd, written_); });
        error != 0) {
      file_system_.Close(fd);
      return error;
    }
  }
  fd_ = fd;
  mode_ = reading ? Mode::kReading : Mode::kWriting;
  read_write_ = access == FileSystem::Access::kReadWrite;
  pending_.clear();
  cut_error_ = 0;
  // Kept across opens: a file opened once per call must not pay for it.
  if ((reading || read_write_) && !block_) AllocateReadBuffers();
  pos_ = end_ = 0;
  hit_end_ = false;
  return 0;
}

void TextFile::AllocateReadBuffers() {
  block_.reset(new char[kBlockSize]);
  // A line that must be copied never needs more: the copy allocates
  // nothing, whichever line it is.
  line_.reserve(kMaxLineLength);
}

void TextFile::Open(FileSystem::Access access) {
  if (int error = TryOpen(access); error != 0) Fail(error);
}

int TextFile::OpenForReadingWithResult() {
  return TryOpen(FileSystem::Access::kRead);
}

void TextFile::OpenForReading() { Open(FileSystem::Access::kRead); }

void TextFile::CreateOrReplace() { Open(FileSystem::Access::kCreate); }

void TextFile::OpenForAppending() { Open(FileSystem::Access::kAppend); }

int TextFile::CreateNewWithResult() {
  return TryOpen(FileSystem::Access::kCreateNew);
}

int TextFile::OpenForWritingWithResult() {
  return TryOpen(FileSystem::Access::kWrite);
}

void TextFile::OpenForReadingAndWriting() {
  Open(FileSystem::Access::kReadWrite);
}

int TextFile::OpenForReadingAndWritingWithResult() {
  return TryOpen(FileSystem::Access::kReadWrite);
}

int TextFile::OpenStandardInput() {
  if (is_open()) Close();
  constexpr int kStandardInput = 0;
  if (const int error = file_system_.CheckReadable(kStandardInput);
      error != 0) {
    return error;
  }
  // A directory (`durvo2 - < dir`) opens; its first read would fail.
  FileKey key;
  key_.reset();
  if (RetryOnInterrupt([&] {
        return file_system_.IdentifyOpen(kStandardInput, key);
      }) == 0) {
    if (key.kind == FileKind::kDirectory) return EISDIR;
    key_ = key;
  }
  fd_ = kStandardInput;
  mode_ = Mode::kReading;
  read_write_ = false;
  standard_input_ = true;
  if (!block_) AllocateReadBuffers();
  pos_ = end_ = 0;
  hit_end_ = false;
  return 0;
}

int TextFile::Identify(FileKey& key) const {
  if (!is_open()) return EBADF;
  if (key_) {
    key = *key_;
    return 0;
  }
  return RetryOnInterrupt([&] { return file_system_.IdentifyOpen(fd_, key); });
}

void TextFile::Close() {
  if (!is_open()) return;
  int error = mode_ == Mode::kWriting ? Flush() : 0;
  // An interrupted close has given the descriptor back all the same.
  if (const int closed = standard_input_ ? 0 : file_system_.Close(fd_);
      closed != 0 && closed != EINTR && error == 0) {
    error = closed;
  }
  fd_ = -1;
  mode_ = Mode::kClosed;
  pending_.clear();
  pos_ = end_ = 0;
  if (error != 0) Fail(error);
}

void TextFile::Discard() {
  pending_.clear();
  if (is_open() && !standard_input_) file_system_.Close(fd_);
  fd_ = -1;
  mode_ = Mode::kClosed;
  pos_ = end_ = 0;
}

void TextFile::Seek(std::int64_t offset) {
  if (const int error =
          RetryOnInterrupt([&] { return file_system_.Seek(fd_, offset); });
      error != 0) {
    Fail(error);
  }
  pos_ = end_ = 0;
  hit_end_ = false;
}

void TextFile::Empty() {
  if (!read_write_ && mode_ != Mode::kWriting) Fail(EBADF);
  pending_.clear();
  if (const int error =
          RetryOnInterrupt([&] { return file_system_.Truncate(fd_, 0); });
      error != 0) {
    Fail(error);
  }
  Seek(0);
  written_ = 0;
  mode_ = Mode::kWriting;
}

void TextFile::RewindForReading() {
  if (!read_write_) Fail(EBADF);
  if (mode_ == Mode::kWriting) Commit();
  Seek(0);
  mode_ = Mode::kReading;
}

bool TextFile::Fill() {
  if (hit_end_) return false;
  if (mode_ != Mode::kReading) Fail(EBADF);
  std::size_t n = 0;
  if (const int error = RetryOnInterrupt(
          [&] { return file_system_.Read(fd_, block_.get(), kBlockSize, n); });
      error != 0) {
    Fail(error);
  }
  if (n == 0) {
    hit_end_ = true;
    return false;
  }
  pos_ = 0;
  end_ = n;
  return true;
}

bool TextFile::PeekByte(unsigned char& byte) {
  if (pos_ == end_ && !Fill()) return false;
  byte = static_cast<unsigned char>(block_[pos_]);
  if (byte == kEndOfFileMark) {
    hit_end_ = true;
    pos_ = end_;
    return false;
  }
  return true;
}

std::string_view TextFile::ReadLine() {
  line_.clear();
  bool straddles = false;  // the line began in an earlier block
  while (pos_ < end_ || Fill()) {
    const char* start = block_.get() + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t length = FindLineEnd(start, available);
    if (length == available) {  // the line goes on in the next block
      AppendUpToMax(std::string_view(start, length));
      straddles = true;
      pos_ = end_;
      continue;
    }
    const char end_char = start[length];
    pos_ += length + 1;
    const bool lf_follows_in_block =
        end_char == '\r' && pos_ < end_ && block_[pos_] == '\n';
    if (lf_follows_in_block) ++pos_;
    std::string_view line(start, std::min(length, kMaxLineLength));
    if (straddles || pos_ == end_) {
      // The line must outlive this block: it is not whole in it, or the
      // next look ahead (the LF of its CR LF, AtEnd) reads the next one.
      AppendUpToMax(std::string_view(start, length));
      line = line_;
    }
    if (end_char == kEndOfFileMark) {
      hit_end_ = true;
      pos_ = end_;
    } else if (end_char == '\r' && !lf_follows_in_block) {
      unsigned char next = 0;
      if (PeekByte(next) && next == '\n') ++pos_;
    }
    return line;
  }
  return line_;
}

void TextFile::AppendUpToMax(std::string_view piece) {
  if (line_.size() < kMaxLineLength) {
    line_.append(piece.substr(0, kMaxLineLength - line_.size()));
  }
}

bool TextFile::AtEnd() {
  if (mode_ != Mode::kReading) Fail(EBADF);
  unsigned char byte = 0;
  return !PeekByte(byte);
}

void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::kWriting) Fail(EBADF);
  // Room for a whole block and the piece that fills it: a file written in
  // blocks grows its buffer once, not with every doubling on the way.
  if (pending_.capacity() < kBlockSize) pending_.reserve(2 * kBlockSize);
  pending_.append(text);
  if (pending_.size() >= kBlockSize) {
    if (int error = Flush(); error != 0) Fail(error);
  }
}

void TextFile::WriteNumber(double value, int width, int decimals) {
  Write(NumberText(value, width, decimals).view());
}

void TextFile::EndLine() { Write("\r\n"); }

void TextFile::Commit() {
  if (mode_ != Mode::kWriting) Fail(EBADF);
  if (int error = Flush(); error != 0) Fail(error);
}

int TextFile::Flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t n = 0;
    int error = RetryOnInterrupt([&] {
      return file_system_.Write(fd_, pending_.data() + done,
                                pending_.size() - done, n);
    });
    if (error == 0 && n > 0) {
      done += n;
      continue;
    }
    if (error == 0) error = EIO;
    // A full disk can take part of a piece and refuse the rest: cut the
    // part off again, so that the file ends with the last whole piece.
    if (done > 0) {
      cut_error_ = RetryOnInterrupt(
          [&] { return file_system_.Truncate(fd_, written_); });
    }
    pending_.clear();
    return error;
  }
  written_ += static_cast<std::int64_t>(done);
  pending_.clear();
  return 0;
}

}  // namespace durvo
