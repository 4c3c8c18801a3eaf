#ifndef DURVO_BASE_STATUS_H_
#define DURVO_BASE_STATUS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace durvo {

// What became of an operation that can fail. Every function that can fail
// returns one, up to the driver, which alone decides from its kind and from
// what the run was doing what the user is told and the exit status
// (driver/program.h): nothing deep in the layers ends the run behind its
// caller's back, and no kind stands for an exit status. An ok status is a
// null pointer, so the calls a run makes for every line and every call pay
// nothing for it.
class [[nodiscard]] Status {
 public:
  // What happened, as the place that found it knows it.
  enum class Kind : std::uint8_t {
    kOk,
    // The command line asks for what cannot be: an unknown option, a bad
    // value, a tariff that is not there, choices that exclude each other,
    // no log.
    kBadUsage,
    // A file the run is given (durvo.cfg, a log) is not there to be read,
    // as its start-up check found: missing, not readable, no regular file,
    // a device, a standard input that was closed.
    kNotFound,
    // The tool will not do what is asked: one file in two roles, an output
    // it may not replace, a delme.txt of someone else's or a link, a binary
    // output to a terminal.
    kRefused,
    // A call on a file failed: the system's error number, or one of the
    // tool's own (a file that must be a regular one is not, a workbook its
    // library did not write whole).
    kIo,
    // A file holds what the tool cannot use: a packed log that cannot be
    // unpacked, a malformed tariff file, an incomplete durvo.cfg.
    kBadData,
    // Another run holds the directory's lock.
    kBusy,
    // The directory the run works in takes no file: no permission, or a
    // read-only file system.
    kNotWritable,
  };

  Status() = default;
  static Status Ok() { return {}; }

  // Failures said in their own words. An empty message: the failure has
  // been said already, where it was found (a start-up check, an output
  // refused at the end).
  static Status BadUsage(std::string message = {}) {
    return Status(Kind::kBadUsage, std::move(message), {}, 0);
  }
  static Status Refused(std::string message = {}) {
    return Status(Kind::kRefused, std::move(message), {}, 0);
  }
  static Status BadData(std::string message) {
    return Status(Kind::kBadData, std::move(message), {}, 0);
  }

  // Failures of a file, said in the words of their kind unless given a
  // message: `file` as the user knows it, `error` the system's error number
  // or one of the tool's own (platform/file_error.h).
  static Status Io(std::string file, int error) {
    return Status(Kind::kIo, {}, std::move(file), error);
  }
  // A piece the file took only in part, and whose part could not be cut off
  // again: the file is whole only up to `whole_bytes`.
  static Status Io(std::string file, int error, std::int64_t whole_bytes,
                   int cut_error) {
    Status status(Kind::kIo, {}, std::move(file), error);
    status.detail_->whole_bytes = whole_bytes;
    status.detail_->cut_error = cut_error;
    return status;
  }
  // A file made in a directory of the run's own among the temporary files
  // (a workbook, which its library writes by name) failed there: `file`
  // names the file as the user knows it, `directory` where it was made.
  static Status IoInTemporaryDirectory(std::string file, std::string directory,
                                       int error) {
    Status status(Kind::kIo, {}, std::move(file), error);
    status.detail_->temporary_directory = std::move(directory);
    return status;
  }
  // `reason`: one of the tool's own reasons a packed file cannot be
  // unpacked (platform/file_error.h).
  static Status BadDataIn(std::string file, int reason) {
    return Status(Kind::kBadData, {}, std::move(file), reason);
  }
  // Said by the start-up check that found it.
  static Status NotFound(std::string file, int error) {
    return Status(Kind::kNotFound, {}, std::move(file), error);
  }
  // `file`: where the lock is taken.
  static Status Busy(std::string file) {
    return Status(Kind::kBusy, {}, std::move(file), 0);
  }
  // `file`: the file the directory did not take.
  static Status NotWritable(std::string file, int error) {
    return Status(Kind::kNotWritable, {}, std::move(file), error);
  }

  bool ok() const { return detail_ == nullptr; }
  Kind kind() const { return detail_ ? detail_->kind : Kind::kOk; }
  // What the user is to read, where the failure is not said in the words
  // of its kind; empty otherwise.
  const std::string& message() const {
    return detail_ ? detail_->message : None();
  }
  // The file the failure concerns, as the user knows it; empty for none.
  const std::string& file() const { return detail_ ? detail_->file : None(); }
  int error() const { return detail_ ? detail_->error : 0; }
  std::optional<std::int64_t> whole_bytes() const {
    return detail_ ? detail_->whole_bytes : std::nullopt;
  }
  int cut_error() const { return detail_ ? detail_->cut_error : 0; }
  // Where the file was made, for a failure there; empty otherwise.
  const std::string& temporary_directory() const {
    return detail_ ? detail_->temporary_directory : None();
  }

  // The same failure, in the words it is to be said in. A failure only:
  // an ok status stays ok.
  Status WithMessage(std::string message) const {
    Status status = *this;
    if (status.detail_) status.detail_->message = std::move(message);
    return status;
  }
  // The same failure of a file, said of the file the user knows (an
  // output's name for its temporary file). Whatever was said of a part
  // piece goes: a temporary file goes with the failure.
  Status OfFile(std::string file) const {
    if (kind() != Kind::kIo) return *this;
    return Io(std::move(file), error());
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
    Kind kind = Kind::kOk;
    std::string message;
    std::string file;
    int error = 0;
    std::optional<std::int64_t> whole_bytes;
    int cut_error = 0;
    std::string temporary_directory;
  };

  Status(Kind kind, std::string message, std::string file, int error)
      : detail_(std::make_unique<Detail>()) {
    detail_->kind = kind;
    detail_->message = std::move(message);
    detail_->file = std::move(file);
    detail_->error = error;
  }

  static const std::string& None() {
    static const std::string kNone;
    return kNone;
  }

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
