#ifndef DURVO_BASE_STATUS_H_
#define DURVO_BASE_STATUS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace durvo {

// What became of an operation that can fail. Every function that can fail
// returns one, up to the driver, which alone turns a failure into messages
// and an exit status: nothing deep in the layers ends the run behind its
// caller's back. An ok status is a null pointer, so the calls a run makes
// for every line and every call pay nothing for it.
class [[nodiscard]] Status {
 public:
  enum class Code : std::uint8_t {
    kOk,
    // A file operation failed: the run ends at once, exit status 216.
    kFileFailed,
    // The user's own files do not allow the run (a start-up check, an
    // incomplete durvo.cfg): the closing steps run, exit status 1. The
    // text, if any, is shown; a start-up check has said its piece already.
    kStopped,
    // The command line asks for something the tool will not do (one file
    // in two roles, an output that may not be replaced): exit status 2,
    // nothing touched. The text has been said already, or is said now.
    kRefused,
  };

  Status() = default;
  static Status Ok() { return {}; }

  // `path` as the user knows the file; `error` the system's error number,
  // or one of the tool's own (platform/file_error.h).
  static Status FileFailed(std::string path, int error) {
    return Status(Code::kFileFailed, std::move(path), error);
  }
  // A piece the file took only in part, and whose part could not be cut off
  // again: the file is whole only up to `whole_bytes`.
  static Status FileFailed(std::string path, int error,
                           std::int64_t whole_bytes, int cut_error) {
    Status status(Code::kFileFailed, std::move(path), error);
    status.detail_->whole_bytes = whole_bytes;
    status.detail_->cut_error = cut_error;
    return status;
  }
  // A file made in a directory of the run's own among the temporary files
  // (a workbook, which its library writes by name) failed there: `path`
  // names the file as the user knows it, `directory` where it was made.
  static Status FileFailedInTemporaryDirectory(std::string path,
                                               std::string directory,
                                               int error) {
    Status status(Code::kFileFailed, std::move(path), error);
    status.detail_->temporary_directory = std::move(directory);
    return status;
  }
  static Status Stopped(std::string text = {}) {
    return Status(Code::kStopped, std::move(text), 0);
  }
  static Status Refused(std::string text = {}) {
    return Status(Code::kRefused, std::move(text), 0);
  }

  bool ok() const { return detail_ == nullptr; }
  Code code() const { return detail_ ? detail_->code : Code::kOk; }
  // The file of a failed file operation; the message of the others.
  const std::string& text() const {
    static const std::string kNone;
    return detail_ ? detail_->text : kNone;
  }
  int error() const { return detail_ ? detail_->error : 0; }
  std::optional<std::int64_t> whole_bytes() const {
    return detail_ ? detail_->whole_bytes : std::nullopt;
  }
  int cut_error() const { return detail_ ? detail_->cut_error : 0; }
  // Where the file was made, for a failure there; empty otherwise.
  const std::string& temporary_directory() const {
    static const std::string kNone;
    return detail_ ? detail_->temporary_directory : kNone;
  }

  // The same failure, said of the file the user knows (an output's name
  // for its temporary file). Whatever was said of a part piece goes: a
  // temporary file goes with the failure.
  Status OfFile(std::string path) const {
    if (code() != Code::kFileFailed) return *this;
    return FileFailed(std::move(path), error());
  }

  Status(const Status& other)
      : detail_(other.detail_ ? std::make_unique<Detail>(*other.detail_)
                              : nullptr) {}
  Status& operator=(const Status& other) {
    if (this != &other) {
      detail_ =
          other.detail_ ? std::make_unique<Detail>(*other.detail_) : nullptr;
    }
    return *this;
  }
  Status(Status&&) noexcept = default;
  Status& operator=(Status&&) noexcept = default;

 private:
  struct Detail {
    Code code;
    std::string text;
    int error = 0;
    std::optional<std::int64_t> whole_bytes;
    int cut_error = 0;
    std::string temporary_directory;
  };

  Status(Code code, std::string text, int error)
      : detail_(std::make_unique<Detail>(
            Detail{code, std::move(text), error, std::nullopt, 0, {}})) {}

  std::unique_ptr<Detail> detail_;
};

// Returns from the calling function with `expression`'s status unless it
// is ok.
#define DURVO_RETURN_IF_ERROR(expression)                        \
  do {                                                           \
    if (::durvo::Status status_ = (expression); !status_.ok()) { \
      return status_;                                            \
    }                                                            \
  } while (false)

}  // namespace durvo

#endif  // DURVO_BASE_STATUS_H_
