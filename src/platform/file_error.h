#ifndef DURVO_PLATFORM_FILE_ERROR_H_
#define DURVO_PLATFORM_FILE_ERROR_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace durvo {

// Error numbers of the tool's own, beside the system's. Negative, so that
// no system's errno can equal them.
// A file that must be a regular file (durvo.cfg, an output) is a FIFO, a
// device or a directory.
constexpr int kNotRegularFile = -1;
// A descriptor to be read (standard input) is open for writing only.
constexpr int kNotOpenForReading = -2;
// Standard input was closed when the tool started.
constexpr int kClosedAtStart = -3;

// The reason for a failed system call, in German for the errors a user
// meets (a full disk, no permission, a missing file); other errors keep the
// system's own text.
std::string ErrorReason(int error);

// A file operation failed where the run cannot go on. It travels up to the
// entry point, which reports it and ends the process with kExitCode; no
// closing step runs after it.
class FileError : public std::runtime_error {
 public:
  static constexpr int kExitCode = 216;

  FileError(std::string path, int error)
      : std::runtime_error(path + ": " + ErrorReason(error)),
        path_(std::move(path)),
        error_(error) {}

  // A piece that the file took only in part, and whose part could not be
  // cut off again: the file is whole only up to `whole_bytes`.
  FileError(std::string path, int error, std::int64_t whole_bytes,
            int cut_error)
      : FileError(std::move(path), error) {
    whole_bytes_ = whole_bytes;
    cut_error_ = cut_error;
  }

  const std::string& path() const { return path_; }
  int error() const { return error_; }
  std::string reason() const { return ErrorReason(error_); }
  // Set when the file ends in part of a piece.
  const std::optional<std::int64_t>& whole_bytes() const {
    return whole_bytes_;
  }
  int cut_error() const { return cut_error_; }

 private:
  std::string path_;
  int error_;
  std::optional<std::int64_t> whole_bytes_;
  int cut_error_ = 0;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_ERROR_H_
