#include "platform/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace durvo {

OutputFile::OutputFile(FileSystem& file_system, int fd, std::size_t capacity)
    : file_system_(file_system), fd_(fd), buffer_(capacity > 0 ? capacity : 1) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputFile::~OutputFile() { Drain(); }

void OutputFile::WriteAll(const char* text, std::size_t size) {
  while (size > 0 && error_ == 0) {
    std::size_t n = 0;
    const int error = RetryOnInterrupt(
        [&] { return file_system_.Write(fd_, text, size, n); });
    if (error != 0 || n == 0) {
      error_ = error != 0 ? error : EIO;
    } else {
      text += n;
      size -= n;
    }
  }
}

bool OutputFile::Drain() {
  WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

std::streamsize OutputFile::xsputn(const char* text, std::streamsize count) {
  if (error_ != 0) return 0;
  const auto size = static_cast<std::size_t>(count);
  const auto room = static_cast<std::size_t>(epptr() - pptr());
  if (size <= room) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  // Larger than what is left: out with the buffer, and a text that would
  // not fit an empty one goes straight through.
  if (!Drain()) return 0;
  if (size >= buffer_.size()) {
    WriteAll(text, size);
    return error_ == 0 ? count : 0;
  }
  std::memcpy(pptr(), text, size);
  pbump(static_cast<int>(size));
  return count;
}

int OutputFile::sync() { return Drain() ? 0 : -1; }

}  // namespace durvo
