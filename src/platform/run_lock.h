#ifndef DURVO_PLATFORM_RUN_LOCK_H_
#define DURVO_PLATFORM_RUN_LOCK_H_

#include <string>

namespace durvo {

class FileSystem;

// An exclusive lock on a file, held for the life of the object. Two runs in
// one directory share its index and its report, and would each spoil the
// other's figures; the lock lets only one of them work there. The lock is
// the system's (flock), so a run that dies, however it dies, leaves none
// behind.
class RunLock {
 public:
  explicit RunLock(FileSystem& file_system) : file_system_(file_system) {}
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock on `path`, creating the file if it does not exist (and
  // leaving its content alone if it does). Returns false when another
  // process holds it; throws FileError when the file cannot be opened.
  bool TryAcquire(const std::string& path);

 private:
  FileSystem& file_system_;
  int fd_ = -1;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_RUN_LOCK_H_
