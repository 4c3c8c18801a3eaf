#include "platform/file_handle.h"

#include <cerrno>

#include "platform/file_error.h"

namespace durvo {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

}  // namespace

Status FileHandle::Open(const std::string& path, FileSystem::Access access) {
  Discard();
  path_ = path;
  key_.reset();
  if (path.empty()) return Status::Io(path, ENOENT);
  int fd = -1;
  if (const int error = file_system_.Open(path, access, fd); error != 0) {
    return Status::Io(path, error);
  }
  const bool reading = access == FileSystem::Access::kRead ||
                       access == FileSystem::Access::kReadRegular;
  if (reading) {
    // A file whose kind cannot be told is read, and any real fault shows
    // then.
    FileKey key;
    if (file_system_.IdentifyOpen(fd, key) == 0) {
      const bool refused = key.kind == FileKind::kDirectory ||
                           (access == FileSystem::Access::kReadRegular &&
                            key.kind != FileKind::kRegular);
      if (refused) {
        file_system_.Close(fd);
        return Status::Io(
            path, key.kind == FileKind::kDirectory ? EISDIR : kNotRegularFile);
      }
      key_ = key;
    }
  }
  fd_ = fd;
  borrowed_ = false;
  return Status::Ok();
}

Status FileHandle::Open(const std::string& path, FileSystem::Access access,
                        std::string shown_path) {
  const Status opened = Open(path, access);
  path_ = std::move(shown_path);
  return opened;
}

Status FileHandle::OpenStandardInput(const std::string& shown_name) {
  Discard();
  path_ = shown_name;
  key_.reset();
  if (const int error = file_system_.CheckReadable(kStandardInput);
      error != 0) {
    return Status::Io(shown_name, error);
  }
  FileKey key;
  if (file_system_.IdentifyOpen(kStandardInput, key) == 0) {
    if (key.kind == FileKind::kDirectory) {
      return Status::Io(shown_name, EISDIR);
    }
    key_ = key;
  }
  fd_ = kStandardInput;
  borrowed_ = true;
  return Status::Ok();
}

void FileHandle::UseStandardOutput(const std::string& shown_name) {
  Discard();
  path_ = shown_name;
  key_.reset();
  fd_ = kStandardOutput;
  borrowed_ = true;
}

Status FileHandle::Close() {
  if (!is_open()) return Status::Ok();
  const int fd = fd_;
  fd_ = -1;
  if (borrowed_) return Status::Ok();
  if (const int error = file_system_.Close(fd); error != 0) {
    return Status::Io(path_, error);
  }
  return Status::Ok();
}

void FileHandle::Discard() {
  if (is_open() && !borrowed_) file_system_.Close(fd_);
  fd_ = -1;
}

std::optional<std::int64_t> FileHandle::ModifiedTime() const {
  if (!is_open() || kind() != FileKind::kRegular) return std::nullopt;
  std::int64_t seconds = 0;
  if (file_system_.ModifiedTime(fd_, seconds) != 0) return std::nullopt;
  return seconds;
}

Status FileHandle::Identify(FileKey& key) const {
  if (key_) {
    key = *key_;
    return Status::Ok();
  }
  if (!is_open()) return Status::Io(path_, EBADF);
  if (const int error = file_system_.IdentifyOpen(fd_, key); error != 0) {
    return Status::Io(path_, error);
  }
  return Status::Ok();
}

}  // namespace durvo
