#include <atomic>
#include <cstring>
#include <string>

#include "platform/process.h"

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace durvo {
namespace {

// Read by signal handlers (on Windows, by the console's control handler on
// a thread of its own): fixed buffers, since a handler may call nothing
// that allocates, and a flag per slot set only once its buffer is whole.
struct Slot {
  char path[4096];
  bool directory = false;
  std::atomic<bool> set{false};
};
Slot g_slots[kMaxTemporaryFiles];

static_assert(std::atomic<bool>::is_always_lock_free,
              "a signal handler may read only lock-free atomics");

int Keep(const std::string& path, bool directory) {
  // Too long a path is not kept: better a file left behind than a wrong one
  // removed.
  if (path.empty() || path.size() >= sizeof g_slots[0].path) return -1;
  for (int slot = 0; slot < kMaxTemporaryFiles; ++slot) {
    Slot& s = g_slots[slot];
    if (s.set.load()) continue;
    std::memcpy(s.path, path.data(), path.size());
    s.path[path.size()] = '\0';
    s.directory = directory;
    s.set.store(true);
    return slot;
  }
  return -1;
}

}  // namespace

std::string TemporaryName(std::string_view stem) {
  static std::atomic<int> count{0};
  return std::string(stem) + ".durvo2-" + std::to_string(ProcessNumber()) +
         "-" + std::to_string(++count) + ".tmp";
}

int KeepTemporaryFile(const std::string& path) { return Keep(path, false); }

int KeepTemporaryDirectory(const std::string& path) {
  return Keep(path, true);
}

void ForgetTemporaryFile(int slot) {
  if (slot >= 0 && slot < kMaxTemporaryFiles) g_slots[slot].set.store(false);
}

void RemoveTemporaryFiles() {
  for (const bool directories : {false, true}) {
    for (Slot& s : g_slots) {
      if (!s.set.load() || s.directory != directories) continue;
#ifdef _WIN32
      if (directories) {
        _rmdir(s.path);
      } else {
        _unlink(s.path);
      }
#else
      if (directories) {
        ::rmdir(s.path);
      } else {
        ::unlink(s.path);
      }
#endif
      s.set.store(false);
    }
  }
}

}  // namespace durvo
