/*
 * Gathers stream output in a fixed buffer and writes it out when room runs short, on a flush and
 * at destruction. All bytes leave through WriteAll, which carries on after short writes and does
 * nothing once error_ is set.
 */
#include "platform/file_stream_buffer.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace durvo {

// A capacity of 0 becomes 1, because overflow stores a character right after draining.
FileStreamBuffer::FileStreamBuffer(FileSystem& file_system, int fd,
                                   std::size_t capacity)
    : file_system_(file_system), fd_(fd), buffer_(capacity > 0 ? capacity : 1) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileStreamBuffer::~FileStreamBuffer() { Drain(); }

void FileStreamBuffer::WriteAll(const char* text, std::size_t size) {
  while (size > 0 && error_ == 0) {
    std::size_t n = 0;
    const int error = file_system_.Write(fd_, text, size, n);
    // A write that takes nothing yet reports no error would repeat forever, so it counts as EIO.
    if (error != 0 || n == 0) {
      error_ = error != 0 ? error : EIO;
    } else {
      text += n;
      size -= n;
    }
  }
}

bool FileStreamBuffer::Drain() {
  WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even after a failure; the unwritten bytes are dropped.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  // Called with eof there is no character to store, and not_eof keeps the result from reading as a
  // failure.
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

std::streamsize FileStreamBuffer::xsputn(const char* text,
                                         std::streamsize count) {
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
  // With a capacity of 8 and 5 bytes held, a text of 6 is buffered after the drain, while one of 8
  // is written directly.
  if (size >= buffer_.size()) {
    WriteAll(text, size);
    return error_ == 0 ? count : 0;
  }
  std::memcpy(pptr(), text, size);
  pbump(static_cast<int>(size));
  return count;
}

int FileStreamBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace durvo
