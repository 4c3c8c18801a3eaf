#ifndef DURVO_PLATFORM_FILE_HANDLE_H_
#define DURVO_PLATFORM_FILE_HANDLE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/status.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"

namespace durvo {

// An open file: its descriptor, the path it was opened by, which every
// message names, and the file system it goes through. Closed when the
// handle goes (without a word: Close reports), except standard input and
// output, which the process keeps.
class FileHandle {
 public:
  explicit FileHandle(FileSystem& file_system) : file_system_(file_system) {}
  ~FileHandle() { Discard(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens `path`. For reading, a directory is refused (EISDIR: some systems
  // open one, and its first read fails), and with kReadRegular anything but
  // a regular file (kNotRegularFile), without waiting for a FIFO.
  Status Open(const std::string& path, FileSystem::Access access);
  // The same, the file named `shown_path` in messages: a copy of the
  // run's own that stands for the file the user gave.
  Status Open(const std::string& path, FileSystem::Access access,
              std::string shown_path);
  // Standard input, as a log: refused when it is not open, open for
  // writing only (kNotOpenForReading) or a directory (EISDIR).
  Status OpenStandardInput(const std::string& shown_name);
  // Standard output, for an output the user sends there.
  void UseStandardOutput(const std::string& shown_name);

  // Closes the file; a failed close is reported, since a write may have
  // been lost with it. An interrupted close has closed all the same.
  Status Close();
  // Closes without a word: for a file given up after a failure.
  void Discard();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  FileSystem& file_system() const { return file_system_; }

  // Which file is open: as told when it was opened for reading, or asked
  // now.
  Status Identify(FileKey& key) const;
  // When a regular file opened for reading was last written, in seconds
  // since 1970; nothing for anything else, or where it cannot be told.
  std::optional<std::int64_t> ModifiedTime() const;
  // The kind of a file opened for reading; kOther where it could not be
  // told.
  FileKind kind() const { return key_ ? key_->kind : FileKind::kOther; }

 private:
  FileSystem& file_system_;
  std::string path_;
  int fd_ = -1;
  bool borrowed_ = false;  // standard input or output: the process keeps it
  std::optional<FileKey> key_;  // of a file opened for reading, if told
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_HANDLE_H_
