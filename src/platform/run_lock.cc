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
  if (const int error =
          RetryOnInterrupt([&] { return file_system_.Open(path, access, fd); });
      error != 0) {
    return error;
  }
  if (const int error =
          RetryOnInterrupt([&] { return file_system_.LockExclusive(fd); });
      error != 0) {
    file_system_.Close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

std::string RunLock::DirectoryOf(const std::string& index_path) {
  const std::filesystem::path parent =
      std::filesystem::path(index_path).parent_path();
  return parent.empty() ? "." : parent.string();
}

int RunLock::TryAcquire(const std::string& index_path) {
  if (fd_ >= 0) return 0;
  const int on_directory = TryLock(DirectoryOf(index_path), /*directory=*/true);
  if (on_directory != ENOSYS) return on_directory;
  return TryLock(index_path, /*directory=*/false);
}

}  // namespace durvo
