#include "console/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "console/file_error.h"

namespace durvo {

RunLock::~RunLock() {
  if (fd_ >= 0) ::close(fd_);  // and with it the lock
}

bool RunLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(path, errno);
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return false;
    throw FileError(path, error);
  }
  fd_ = fd;
  return true;
}

}  // namespace durvo
