#ifndef DURVO_PLATFORM_FILE_ERROR_H_
#define DURVO_PLATFORM_FILE_ERROR_H_

#include <stdexcept>
#include <string>

namespace durvo {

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

  const std::string& path() const { return path_; }
  int error() const { return error_; }
  std::string reason() const { return ErrorReason(error_); }

 private:
  std::string path_;
  int error_;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_ERROR_H_
