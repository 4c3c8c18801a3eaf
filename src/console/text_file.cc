#include "console/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/file_error.h"
#include "console/number_format.h"

namespace durvo {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr char kEndOfFileMark = 0x1A;

// Offset of the first CR, LF or 0x1A in [text, text + size), or size. The
// search runs in short windows so that a file of CR-only lines is not
// scanned to the end of the block for an LF on every line.
std::size_t FindLineEnd(const char* text, std::size_t size) {
  constexpr std::size_t kWindow = 512;
  for (std::size_t offset = 0; offset < size; offset += kWindow) {
    const char* window = text + offset;
    std::size_t limit = std::min(kWindow, size - offset);
    const std::size_t window_size = limit;
    for (char stop : {'\n', '\r', kEndOfFileMark}) {
      if (const void* hit = std::memchr(window, stop, limit)) {
        limit = static_cast<std::size_t>(static_cast<const char*>(hit) - window);
      }
    }
    if (limit < window_size) return offset + limit;
  }
  return size;
}

}  // namespace

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);  // unwinding after an error: nothing to report
}

void TextFile::Bind(std::string path) {
  if (is_open()) Close();
  path_ = std::move(path);
}

void TextFile::Fail(int error) const {
  throw FileError(path_, std::strerror(error));
}

int TextFile::TryOpen(int flags, Mode mode) {
  if (is_open()) Close();
  if (path_.empty()) return ENOENT;
  int fd = ::open(path_.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  // A directory opens on this system but reads as an error; refuse it here,
  // where the caller can still say so.
  struct stat info {};
  if (mode == Mode::kReading && ::fstat(fd, &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  fd_ = fd;
  mode_ = mode;
  pending_.clear();
  // Kept across opens: a file opened once per call must not pay for it.
  if (mode == Mode::kReading && !block_) block_.reset(new char[kBlockSize]);
  pos_ = end_ = 0;
  hit_end_ = false;
  return 0;
}

void TextFile::Open(int flags, Mode mode) {
  if (int error = TryOpen(flags, mode); error != 0) Fail(error);
}

int TextFile::OpenForReadingWithResult() {
  return TryOpen(O_RDONLY, Mode::kReading);
}

void TextFile::OpenForReading() { Open(O_RDONLY, Mode::kReading); }

void TextFile::CreateOrReplace() {
  Open(O_WRONLY | O_CREAT | O_TRUNC, Mode::kWriting);
}

void TextFile::OpenForAppending() {
  Open(O_WRONLY | O_APPEND, Mode::kWriting);
}

void TextFile::Close() {
  if (!is_open()) return;
  int error = mode_ == Mode::kWriting ? Flush() : 0;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  mode_ = Mode::kClosed;
  pending_.clear();
  pos_ = end_ = 0;
  if (error != 0) Fail(error);
}

bool TextFile::Fill() {
  if (hit_end_) return false;
  if (mode_ != Mode::kReading) Fail(EBADF);
  for (;;) {
    ssize_t n = ::read(fd_, block_.get(), kBlockSize);
    if (n > 0) {
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      hit_end_ = true;
      return false;
    }
    if (errno != EINTR) Fail(errno);
  }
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
    std::string_view line(start, std::min(length, kMaxLineLength));
    if (straddles || (end_char == '\r' && pos_ == end_)) {
      // The line must outlive this block: it is not whole in it, or the LF
      // of its CR LF may come with the next one.
      AppendUpToMax(std::string_view(start, length));
      line = line_;
    }
    if (end_char == kEndOfFileMark) {
      hit_end_ = true;
      pos_ = end_;
    } else if (end_char == '\r') {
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
  pending_.append(text);
  if (pending_.size() >= kBlockSize) {
    if (int error = Flush(); error != 0) Fail(error);
  }
}

void TextFile::WriteNumber(double value, int width, int decimals) {
  Write(FormatNumber(value, width, decimals));
}

void TextFile::EndLine() { Write("\r\n"); }

int TextFile::Flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
  return 0;
}

}  // namespace durvo
