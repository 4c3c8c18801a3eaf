#ifndef DURVO_PLATFORM_RUN_LOCK_H_
#define DURVO_PLATFORM_RUN_LOCK_H_

#include <string>

#include "base/status.h"

namespace durvo {

class FileSystem;

// One run per directory, for the life of the object. Two runs in one
// directory share its index and its report, and would each spoil the
// other's figures. The lock is the system's, so a run that dies, however it
// dies, leaves none behind.
//
// The lock is held on the directory itself (flock on POSIX): deleting,
// renaming or replacing the index during a run then lets no second run in.
// Where the system cannot lock a directory at all (Windows), it is held on
// the index file, which Windows refuses to delete or rename while the run
// holds it open. A directory that could be locked but cannot be now (one
// that may not be read) is no reason to fall back: a lock on a file that
// `mv` can move away is no lock.
class RunLock {
 public:
  explicit RunLock(FileSystem& file_system) : file_system_(file_system) {}
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock for the directory of `index_path`. Busy when another
  // run holds it; otherwise a failure says why it cannot be had.
  Status TryAcquire(const std::string& index_path);
  // The directory that is locked, as TryAcquire names it.
  static std::string DirectoryOf(const std::string& index_path);

 private:
  // 0, EWOULDBLOCK, or why `path` could not be opened or locked.
  int TryLock(const std::string& path, bool directory);

  FileSystem& file_system_;
  int fd_ = -1;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_RUN_LOCK_H_
