#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/process.h"

namespace durvo {
namespace {

// Read by the signal handler: a fixed buffer, since a handler may call
// nothing that allocates, and a flag set only once the buffer is whole.
char g_interrupted_file[4096] = {};
volatile std::sig_atomic_t g_interrupted_file_set = 0;

}  // namespace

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

void RemoveIfInterrupted(const std::string& path) {
  g_interrupted_file_set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // Too long a path is not kept: better a file left behind than a wrong
  // one removed.
  if (path.empty() || path.size() >= sizeof g_interrupted_file) return;
  std::memcpy(g_interrupted_file, path.data(), path.size());
  g_interrupted_file[path.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_interrupted_file_set = 1;
}

void RemoveInterruptedFile() {
  if (g_interrupted_file_set != 0) ::unlink(g_interrupted_file);
}

}  // namespace durvo
