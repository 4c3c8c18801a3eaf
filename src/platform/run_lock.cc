#include "platform/run_lock.h"

#include <cerrno>

#include "platform/file_error.h"
#include "platform/file_system.h"

namespace durvo {

RunLock::~RunLock() {
  if (fd_ >= 0) file_system_.Close(fd_);  // and with it the lock
}

bool RunLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  int fd = -1;
  if (const int error = file_system_.Open(path, FileSystem::Access::kLock, fd);
      error != 0) {
    throw FileError(path, error);
  }
  if (const int error =
          RetryOnInterrupt([&] { return file_system_.LockExclusive(fd); });
      error != 0) {
    file_system_.Close(fd);
    if (error == EWOULDBLOCK) return false;
    throw FileError(path, error);
  }
  fd_ = fd;
  return true;
}

}  // namespace durvo
