#ifndef DURVO_CONSOLE_FILE_ERROR_H_
#define DURVO_CONSOLE_FILE_ERROR_H_

#include <stdexcept>
#include <string>

namespace durvo {

// A file operation failed where the run cannot go on. It travels up to the
// entry point, which reports it and ends the process with kExitCode; no
// closing step runs after it.
class FileError : public std::runtime_error {
 public:
  static constexpr int kExitCode = 216;

  FileError(std::string path, std::string reason)
      : std::runtime_error(path + ": " + reason),
        path_(std::move(path)),
        reason_(std::move(reason)) {}

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_FILE_ERROR_H_
