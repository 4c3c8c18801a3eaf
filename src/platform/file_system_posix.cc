#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/file_error.h"
#include "platform/file_system.h"

namespace durvo {
namespace {

// Makes `call` again while a signal interrupts it; returns its result, or
// -1 with errno set.
template <typename Call>
auto Uninterrupted(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

FileKey KeyOf(const struct stat& info) {
  FileKey key;
  key.device = static_cast<std::uint64_t>(info.st_dev);
  key.inode = static_cast<std::uint64_t>(info.st_ino);
  key.kind = S_ISREG(info.st_mode)   ? FileKind::kRegular
             : S_ISDIR(info.st_mode) ? FileKind::kDirectory
             : S_ISCHR(info.st_mode) ? FileKind::kCharacterDevice
             : S_ISBLK(info.st_mode) ? FileKind::kBlockDevice
                                     : FileKind::kOther;
  return key;
}

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, Access access, int& fd) override {
    int flags = O_CLOEXEC;
    switch (access) {
      case Access::kRead: flags |= O_RDONLY; break;
      case Access::kReadRegular: flags |= O_RDONLY | O_NONBLOCK; break;
      case Access::kCreate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
      case Access::kCreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
      case Access::kWrite: flags |= O_WRONLY | O_CREAT; break;
      case Access::kAppend: flags |= O_WRONLY | O_APPEND; break;
      case Access::kReadWrite: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
      case Access::kDirectory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    fd = Uninterrupted([&] { return ::open(path.c_str(), flags, 0666); });
    return fd < 0 ? errno : 0;
  }

  // Linux gives the descriptor back whatever close reports, EINTR included:
  // trying again would close nothing, or another file.
  // An interrupted close has given the descriptor back already (Linux):
  // closing it again would close nothing, or another file. So it counts
  // as done.
  int Close(int fd) override {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

  int Read(int fd, char* data, std::size_t size, std::size_t& done) override {
    const ssize_t n = Uninterrupted([&] { return ::read(fd, data, size); });
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
  }

  int Write(int fd, const char* data, std::size_t size,
            std::size_t& done) override {
    const ssize_t n = Uninterrupted([&] { return ::write(fd, data, size); });
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
  }

  int Truncate(int fd, std::int64_t size) override {
    return Uninterrupted(
               [&] { return ::ftruncate(fd, static_cast<off_t>(size)); }) == 0
               ? 0
               : errno;
  }

  int Seek(int fd, std::int64_t offset) override {
    return Uninterrupted([&] {
             return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
           }) < 0
               ? errno
               : 0;
  }

  int SeekToEnd(int fd, std::int64_t& size) override {
    const off_t end = Uninterrupted([&] { return ::lseek(fd, 0, SEEK_END); });
    if (end < 0) return errno;
    size = end;
    return 0;
  }

  int IdentifyOpen(int fd, FileKey& key) override {
    struct stat info {};
    if (Uninterrupted([&] { return ::fstat(fd, &info); }) != 0) return errno;
    key = KeyOf(info);
    return 0;
  }

  int ModifiedTime(int fd, std::int64_t& seconds) override {
    struct stat info {};
    if (Uninterrupted([&] { return ::fstat(fd, &info); }) != 0) return errno;
    seconds = static_cast<std::int64_t>(info.st_mtime);
    return 0;
  }

  int CheckReadable(int fd) override {
    const int flags = Uninterrupted([&] { return ::fcntl(fd, F_GETFL); });
    if (flags == -1) return errno;
    return (flags & O_ACCMODE) == O_WRONLY ? kNotOpenForReading : 0;
  }

  int LockExclusive(int fd) override {
    if (Uninterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) {
      return 0;
    }
    return errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
  }

  int Identify(const std::string& path, FileIdentity& identity) override {
    struct stat info {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &info); }) != 0) {
      return errno;
    }
    // The modification time through the standard library, which knows
    // where each system keeps its nanoseconds; the plain POSIX fields hold
    // seconds.
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return error.value();
    identity.key = KeyOf(info);
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modified_nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            modified.time_since_epoch())
            .count();
    identity.changed_seconds = static_cast<std::int64_t>(info.st_ctime);
    return 0;
  }

  int Rename(const std::string& from, const std::string& to) override {
    return Uninterrupted([&] { return ::rename(from.c_str(), to.c_str()); }) ==
                   0
               ? 0
               : errno;
  }

  int Remove(const std::string& path) override {
    return Uninterrupted([&] { return ::unlink(path.c_str()); }) == 0 ? 0
                                                                      : errno;
  }

  int ReadLink(const std::string& path, std::string& target) override {
    char buffer[4096];
    const ssize_t n = Uninterrupted(
        [&] { return ::readlink(path.c_str(), buffer, sizeof buffer); });
    if (n < 0) return errno;
    // A target that fills the buffer may have been cut: not a path to go by.
    if (static_cast<std::size_t>(n) == sizeof buffer) return ENAMETOOLONG;
    target.assign(buffer, static_cast<std::size_t>(n));
    return 0;
  }

  int CurrentDirectory(std::string& path) override {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return errno;
    path = buffer;
    return 0;
  }

  int MakePrivateDirectory(const std::string& path) override {
    return Uninterrupted([&] { return ::mkdir(path.c_str(), 0700); }) == 0
               ? 0
               : errno;
  }

  int RemoveDirectory(const std::string& path) override {
    return Uninterrupted([&] { return ::rmdir(path.c_str()); }) == 0 ? 0
                                                                     : errno;
  }

  int TemporaryDirectory(std::string& path) override {
    // An empty or relative TMPDIR says nothing sure of where files go.
    const char* set = std::getenv("TMPDIR");
    path = set != nullptr && set[0] == '/' ? set : "/tmp";
    return 0;
  }

  bool IsTerminal(int fd) override { return ::isatty(fd) == 1; }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static PosixFileSystem file_system;
  return file_system;
}

char PreferredSeparator() { return '/'; }

}  // namespace durvo
