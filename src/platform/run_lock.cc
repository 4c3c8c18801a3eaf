#include "platform/run_lock.h"

#include <cerrno>
#include <filesystem>

#include "platform/file_system.h"

namespace durvo {

RunLock::~RunLock() {
  if (fd_ >= 0) file_system_.Close(fd_);  // and with it the lock
}

int RunLock::TryLock(const std::string& path, bool directory) {
  int fd = -1;
  const FileSystem::Access access = directory ? FileSystem::Access::kDirectory
                                              : FileSystem::Access::kReadWrite;
  if (const int error = file_system_.Open(path, access, fd); error != 0) {
    return error;
  }
  // The destructor closes only fd_, which is not set yet, so a refused lock must close its
  // descriptor here.
  if (const int error = file_system_.LockExclusive(fd); error != 0) {
    file_system_.Close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

std::string RunLock::DirectoryOf(const std::string& index_path) {
  // Taken apart as text: no system call.
  const std::filesystem::path parent =
      std::filesystem::path(index_path).parent_path();
  // "a.idx" gives ".", "logs/a.idx" gives "logs".
  return parent.empty() ? "." : parent.string();
}

Status RunLock::TryAcquire(const std::string& index_path) {
  if (fd_ >= 0) return Status::Ok();
  const std::string directory = DirectoryOf(index_path);
  int error = TryLock(directory, /*directory=*/true);
  // Where the system cannot lock a directory, the lock lies on the index.
  std::string locked = directory;
  if (error == ENOSYS) {
    locked = index_path;
    error = TryLock(index_path, /*directory=*/false);
  }
  if (error == EWOULDBLOCK) return Status::Busy(locked);
  if (error != 0) return Status::Io(locked, error);
  return Status::Ok();
}

}  // namespace durvo
