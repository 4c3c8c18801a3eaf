#include "platform/run_lock.h"

#include <cerrno>
#include <filesystem>

#include "platform/file_error.h"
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

bool RunLock::TryAcquire(const std::string& index_path) {
  if (fd_ >= 0) return true;
  const std::filesystem::path parent =
      std::filesystem::path(index_path).parent_path();
  const int on_directory =
      TryLock(parent.empty() ? "." : parent.string(), /*directory=*/true);
  if (on_directory == 0) return true;
  if (on_directory == EWOULDBLOCK) return false;
  const int on_file = TryLock(index_path, /*directory=*/false);
  if (on_file == 0) return true;
  if (on_file == EWOULDBLOCK) return false;
  throw FileError(index_path, on_file);
}

}  // namespace durvo
