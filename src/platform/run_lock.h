#ifndef DURVO_PLATFORM_RUN_LOCK_H_
#define DURVO_PLATFORM_RUN_LOCK_H_

#include <string>

namespace durvo {

class FileSystem;

// One run per directory, for the life of the object. Two runs in one
// directory share its index and its report, and would each spoil the
// other's figures. The lock is the system's, so a run that dies, however it
// dies, leaves none behind.
//
// The lock is held on the directory itself where the system allows it
// (flock on POSIX): deleting, renaming or replacing the index during a run
// then lets no second run in. Where a directory cannot be locked (Windows,
// NFS, a directory that may not be read), it is held on the index file, as
// a last resort; Windows then refuses to delete that file while the run
// holds it open.
class RunLock {
 public:
  explicit RunLock(FileSystem& file_system) : file_system_(file_system) {}
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock for the directory of `index_path`. Returns false when
  // another run holds it; throws FileError when nothing can be locked.
  bool TryAcquire(const std::string& index_path);

 private:
  // 0, EWOULDBLOCK, or why `path` could not be opened or locked.
  int TryLock(const std::string& path, bool directory);

  FileSystem& file_system_;
  int fd_ = -1;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_RUN_LOCK_H_
