#ifndef DURVO_PLATFORM_FILE_STREAM_BUFFER_H_
#define DURVO_PLATFORM_FILE_STREAM_BUFFER_H_

#include <cstddef>
#include <streambuf>
#include <vector>

namespace durvo {

class FileSystem;

// A stream buffer over a file descriptor (standard output) that writes in
// large blocks: a listing of a long log is written in a few hundred calls,
// not one per line. The first failed write is remembered and ends the
// output, so that a listing nobody can receive does not hold up the run;
// the caller asks error() at the end.
class FileStreamBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kDefaultCapacity = 1 << 16;

  FileStreamBuffer(FileSystem& file_system, int fd,
                   std::size_t capacity = kDefaultCapacity);
  ~FileStreamBuffer() override;
  FileStreamBuffer(const FileStreamBuffer&) = delete;
  FileStreamBuffer& operator=(const FileStreamBuffer&) = delete;

  // The system's error number of the first failed write, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();  // writes out the buffer; false once a write has failed
  void WriteAll(const char* text, std::size_t size);

  FileSystem& file_system_;
  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_STREAM_BUFFER_H_
