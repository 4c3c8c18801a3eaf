#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/process.h"

namespace durvo {

void PrepareProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) {
      const int null_fd =
          ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      // Another descriptor than fd: fd was taken meanwhile.
      if (null_fd >= 0 && null_fd != fd) ::close(null_fd);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) then fails the write with EFBIG, which
  // the run reports and survives with whole pieces, instead of killing it.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace durvo
