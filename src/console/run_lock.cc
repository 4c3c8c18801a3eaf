/*
 * Holds an exclusive file lock for the lifetime of an object: fd_ is set only once the lock is
 * taken, and the destructor closes it.
 */
#include "console/run_lock.h"

#include <cerrno>

#include "console/file_error.h"
#include "console/system_file.h"

namespace durvo {

RunLock::~RunLock() {
  if (fd_ >= 0) system_file::Close(fd_);  // and with it the lock
}

bool RunLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  int fd = -1;
  if (const int error = system_file::Open(path, system_file::Access::kLock, fd);
      error != 0) {
    throw FileError(path, error);
  }
  if (const int error = system_file::LockExclusive(fd); error != 0) {
    // Not yet in fd_, so the destructor would not close it.
    system_file::Close(fd);
    if (error == EWOULDBLOCK) return false;
    throw FileError(path, error);
  }
  fd_ = fd;
  return true;
}

}  // namespace durvo
