#ifndef DURVO_PLATFORM_FILE_SYSTEM_H_
#define DURVO_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"

namespace durvo {

// The calls on files that the tool makes. Every file of a run goes through
// one FileSystem, so that a test can put a fault-injecting one in its place
// and fail any single call without a real full disk or a tracer.
//
// Each method is one system call and returns 0 or an errno value, the same
// numbers on every system, so that callers report failures alike
// everywhere: this is the one place where the system's error numbers are
// spoken; the layers above turn them into a Status that names the file. A
// call interrupted by a signal (a stop and continue, Ctrl-Z and fg) is made
// again here, and only here; Close is not, since an interrupted close has
// given its descriptor back already. Files are bytes: no system translates
// line ends on the way.
class FileSystem {
 public:
  enum class Access {
    kRead,  // waits for a writer when the file is a FIFO, as a log may be
    // Read, but never wait on opening: a FIFO or a device opens at once,
    // so that the caller can see what it is and refuse it.
    kReadRegular,
    kCreate,  // write, created empty or emptied
    // Write, created new: EEXIST when the name is taken, by a symbolic
    // link too, so that nothing but a file of this very open is written.
    kCreateNew,
    // Write from the start, created if missing, content left alone until
    // the caller cuts it: the caller can see which file it got first.
    kWrite,
    kAppend,  // write at the end of an existing file
    // Read and write, created if missing, content left alone; a symbolic
    // link is refused (ELOOP where the system knows links).
    kReadWrite,
    // Read a directory, to hold a lock on it: ENOSYS where the system
    // cannot lock a directory at all, EACCES where this one may not be read.
    kDirectory,
  };

  virtual ~FileSystem() = default;

  virtual int Open(const std::string& path, Access access, int& fd) = 0;
  // The descriptor is given back even when this fails, and also when it is
  // interrupted, as on Linux: it must not be closed again.
  virtual int Close(int fd) = 0;
  // `done` may come back short of `size`, and 0 at the end of a file.
  virtual int Read(int fd, char* data, std::size_t size, std::size_t& done) = 0;
  virtual int Write(int fd, const char* data, std::size_t size,
                    std::size_t& done) = 0;
  virtual int Truncate(int fd, std::int64_t size) = 0;
  // Moves the file position to `offset` from the start.
  virtual int Seek(int fd, std::int64_t offset) = 0;
  // The size of the open file, with the file position moved to its end.
  virtual int SeekToEnd(int fd, std::int64_t& size) = 0;
  // Which file an open descriptor leads to, and what kind of file it is.
  virtual int IdentifyOpen(int fd, FileKey& key) = 0;
  // Whether a descriptor opened elsewhere (standard input) can be read:
  // 0, EBADF when it is not open, kNotOpenForReading when it is open for
  // writing only.
  virtual int CheckReadable(int fd) = 0;
  // When the open file was last written, in seconds since 1970 (UTC).
  virtual int ModifiedTime(int fd, std::int64_t& seconds) = 0;
  // An exclusive lock held until the descriptor is closed; EWOULDBLOCK when
  // another descriptor, of this process or another, holds it. It does not
  // hinder reading or writing the file.
  virtual int LockExclusive(int fd) = 0;
  virtual int Identify(const std::string& path, FileIdentity& identity) = 0;
  // Gives `from` the name `to`, replacing a file of that name in one step:
  // a reader finds the old file or the new one, never part of either.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // What the symbolic link `path` points to, as written in the link; EINVAL
  // when `path` is no link (and everywhere on a system without links).
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  // The current directory, absolute: where durvo.cfg is looked for.
  virtual int CurrentDirectory(std::string& path) = 0;
  // Makes the directory `path`, which only this user may enter; EEXIST when
  // the name is taken by anything, a link included.
  virtual int MakePrivateDirectory(const std::string& path) = 0;
  // Removes the empty directory `path`.
  virtual int RemoveDirectory(const std::string& path) = 0;
  // Where the system and the user keep temporary files (TMPDIR, or /tmp;
  // the user's temporary folder on Windows).
  virtual int TemporaryDirectory(std::string& path) = 0;
  // Whether the descriptor is a terminal, where a user reads and types.
  virtual bool IsTerminal(int fd) = 0;

  // The system's own files.
  static FileSystem& Default();
};

// The separator the system writes between a directory and a name: '/', or
// '\\' on Windows, so that a path shown in a message looks like the system's.
char PreferredSeparator();

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_SYSTEM_H_
