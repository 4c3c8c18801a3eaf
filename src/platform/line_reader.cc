#include "platform/line_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace durvo {
namespace {

constexpr char kEndOfFileMark = LineReader::kEndOfFileMark;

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
// Inlined: it runs once per line of the log.
[[gnu::always_inline]] inline std::size_t FindLineEnd(const char* text,
                                                      std::size_t size) {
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

// The line ends (CR, LF, 0x1A) among the first min(size, 16) bytes of
// `text`, as bits from the lowest: byte i ends a line where bit i is set.
// Never reads beyond `size`.
constexpr std::size_t kWindow = 16;
[[gnu::always_inline]] inline unsigned LineEndsIn(const char* text,
                                                  std::size_t size) {
#if defined(__SSE2__)
  if (size >= kWindow) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfFileMark)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }
#endif
  unsigned ends = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; i < std::min(size, kWindow); ++i) {
    if (kLineEndBytes[bytes[i]]) ends |= 1u << i;
  }
  return ends;
}

}  // namespace

LineReader::LineReader(const FileHandle& file)
    : file_(&file), block_(new char[kBlockSize]) {
  // A line that must be copied never needs more: the copy allocates
  // nothing, whichever line it is.
  line_.reserve(kMaxLineLength);
}

LineReader::LineReader(ByteSource& source)
    : source_(&source), block_(new char[kBlockSize]) {
  line_.reserve(kMaxLineLength);
}

bool LineReader::Fill() {
  if (hit_end_) return false;
  std::size_t n = 0;
  // A read that fails ends the lines as the end of the file does; the
  // caller learns why from status().
  if (source_ != nullptr) {
    status_ = source_->Read(block_.get(), kBlockSize, n);
    if (!status_.ok()) {
      hit_end_ = true;
      return false;
    }
  } else if (const int error = file_->file_system().Read(
                 file_->fd(), block_.get(), kBlockSize, n);
             error != 0) {
    status_ = Status::Io(file_->path(), error);
    hit_end_ = true;
    return false;
  }
  if (n == 0) {
    hit_end_ = true;
    return false;
  }
  pos_ = 0;
  end_ = n;
  return true;
}

bool LineReader::PeekByte(unsigned char& byte) {
  if (pos_ == end_ && !Fill()) return false;
  byte = static_cast<unsigned char>(block_[pos_]);
  if (byte == kEndOfFileMark) {
    hit_end_ = true;
    pos_ = end_;
    return false;
  }
  return true;
}

std::string_view LineReader::ReadLine() {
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

std::string_view LineReader::ReadLineSkipping(std::size_t column,
                                             const ByteSet& wanted,
                                             std::size_t& skipped) {
  skipped = 0;
  const char* block = block_.get();
  // The lines ahead, one 16-byte window of the block after the other: each
  // line end in it ends the line that begins at `start`. A line handed out
  // or passed over needs its end and the byte behind it in the block; one
  // without them is left to ReadLine.
  std::size_t start = pos_;
  for (std::size_t window = pos_; window < end_; window += kWindow) {
    for (unsigned ends = LineEndsIn(block + window, end_ - window); ends != 0;
         ends &= ends - 1) {
      const std::size_t end = window + static_cast<std::size_t>(
                                           std::countr_zero(ends));
      if (end < start) continue;  // the LF of a CR LF, taken with its CR
      std::size_t next = end + 1;
      if (block[end] == '\r' && next < end_ && block[next] == '\n') ++next;
      // The file's end, possibly its last line, or a CR whose LF is yet to
      // come.
      if (block[end] == kEndOfFileMark || next >= end_ ||
          block[next] == kEndOfFileMark) {
        pos_ = start;
        return ReadLine();
      }
      const std::size_t length = end - start;
      if (length >= column &&
          wanted[static_cast<unsigned char>(block[start + column - 1])]) {
        pos_ = next;
        return std::string_view(block + start,
                                std::min(length, kMaxLineLength));
      }
      ++skipped;
      start = next;
    }
  }
  pos_ = start;
  return ReadLine();
}

void LineReader::ReadLines(std::span<std::string_view> lines) {
  lines = lines.first(std::min(lines.size(), kMaxGroup));
  // The common case: every line of the group ends inside the block, and
  // none needs a look into the next one (a CR as its last byte might be
  // followed by the LF of its CR LF there).
  std::size_t pos = pos_;
  std::size_t count = 0;
  for (; count < lines.size() && pos < end_; ++count) {
    const char* start = block_.get() + pos;
    const std::size_t available = end_ - pos;
    const std::size_t length = FindLineEnd(start, available);
    if (length == available || start[length] == kEndOfFileMark) break;
    std::size_t next = pos + length + 1;
    if (start[length] == '\r') {
      if (next == end_) break;
      if (block_[next] == '\n') ++next;
    }
    lines[count] = std::string_view(start, std::min(length, kMaxLineLength));
    pos = next;
  }
  if (count == lines.size()) {
    pos_ = pos;
    return;
  }
  // Across the block's end, or at the end of the file: line by line, each
  // kept in a buffer of its own.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    group_[i].assign(ReadLine());
    lines[i] = group_[i];
  }
}

std::string_view LineReader::Head() {
  if (pos_ == end_) Fill();
  return {block_.get() + pos_, end_ - pos_};
}

void LineReader::AppendUpToMax(std::string_view piece) {
  if (line_.size() < kMaxLineLength) {
    line_.append(piece.substr(0, kMaxLineLength - line_.size()));
  }
}

bool LineReader::AtEndOfBlock() {
  unsigned char byte = 0;
  return !PeekByte(byte);
}

Status LineReader::Rewind() {
  if (file_ == nullptr) return Status::Io("", ESPIPE);
  if (const int error = file_->file_system().Seek(file_->fd(), 0); error != 0) {
    return Status::Io(file_->path(), error);
  }
  pos_ = end_ = 0;
  hit_end_ = false;
  status_ = Status::Ok();
  return Status::Ok();
}

void LineReader::Preload(std::string_view bytes) {
  const std::size_t size = std::min(bytes.size(), kBlockSize);
  std::memcpy(block_.get(), bytes.data(), size);
  pos_ = 0;
  end_ = size;
}

}  // namespace durvo
