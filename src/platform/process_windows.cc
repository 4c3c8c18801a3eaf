#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <atomic>
#include <cstring>

#include "platform/process.h"

namespace durvo {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardError = 2;

// Read by the console's control handler, on a thread of its own: a fixed
// buffer, and a flag set only once the buffer is whole.
char g_interrupted_file[4096] = {};
std::atomic<bool> g_interrupted_file_set{false};

}  // namespace

void RemoveIfInterrupted(const std::string& path) {
  g_interrupted_file_set = false;
  // Too long a path is not kept: better a file left behind than a wrong
  // one removed.
  if (path.empty() || path.size() >= sizeof g_interrupted_file) return;
  std::memcpy(g_interrupted_file, path.data(), path.size());
  g_interrupted_file[path.size()] = '\0';
  g_interrupted_file_set = true;
}

void RemoveInterruptedFile() {
  if (g_interrupted_file_set) _unlink(g_interrupted_file);
}

// A process started without standard handles (detached, or from a service)
// has descriptors 0 to 2 on no handle: the listing's first write to
// descriptor 1 would fail and end the run with a file error. Putting "NUL"
// under the very descriptor matters; reopening the stdio stream would give
// it another descriptor and leave descriptor 1 dead. Windows has no SIGPIPE:
// a closed pipe is a failed write there already.
void PrepareProcess() {
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    if (_get_osfhandle(fd) >= 0) continue;  // -1, or -2 for "no console"
    const int null_fd =
        _open("NUL", fd == kStandardInput ? _O_RDONLY : _O_WRONLY);
    if (null_fd < 0 || null_fd == fd) continue;
    _dup2(null_fd, fd);
    _close(null_fd);
  }
}

}  // namespace durvo
