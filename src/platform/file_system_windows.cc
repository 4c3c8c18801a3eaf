#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/file_system.h"

// The C runtime's descriptors, always in binary mode: the report's bytes
// must be those the Linux build writes, CR LF included and nothing added.
namespace durvo {
namespace {

std::wstring Wide(const std::string& path) {
  return std::filesystem::path(path).wstring();
}

unsigned Chunk(std::size_t size) {
  constexpr std::size_t kMax = std::numeric_limits<int>::max();
  return static_cast<unsigned>(size < kMax ? size : kMax);
}

class WindowsFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, Access access, int& fd) override {
    int flags = _O_BINARY | _O_NOINHERIT;
    switch (access) {
      case Access::kRead:
        flags |= _O_RDONLY;
        break;
      case Access::kCreate:
        flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
        break;
      case Access::kAppend:
        flags |= _O_WRONLY | _O_APPEND;
        break;
      case Access::kLock:
        flags |= _O_RDWR | _O_CREAT;
        break;
    }
    fd = ::_wopen(Wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
    return fd < 0 ? errno : 0;
  }

  int Close(int fd) override { return ::_close(fd) == 0 ? 0 : errno; }

  int Read(int fd, char* data, std::size_t size, std::size_t& done) override {
    const int n = ::_read(fd, data, Chunk(size));
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
  }

  int Write(int fd, const char* data, std::size_t size,
            std::size_t& done) override {
    const int n = ::_write(fd, data, Chunk(size));
    if (n < 0) {
      // The runtime calls a pipe whose reader has gone EINVAL; the tool tells
      // that case (`| more` ended early) from real failures by EPIPE.
      const unsigned long os_error = _doserrno;
      if (os_error == ERROR_NO_DATA || os_error == ERROR_BROKEN_PIPE ||
          os_error == ERROR_PIPE_NOT_CONNECTED) {
        return EPIPE;
      }
      return errno;
    }
    done = static_cast<std::size_t>(n);
    return 0;
  }

  int Truncate(int fd, std::int64_t size) override {
    return ::_chsize_s(fd, size);
  }

  int SeekToEnd(int fd, std::int64_t& size) override {
    const __int64 end = ::_lseeki64(fd, 0, SEEK_END);
    if (end < 0) return errno;
    size = end;
    return 0;
  }

  int IsDirectory(int fd, bool& directory) override {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0) return errno;
    directory = (info.st_mode & _S_IFDIR) != 0;
    return 0;
  }

  int LockExclusive(int fd) override {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return EBADF;
    OVERLAPPED whole_file{};
    if (::LockFileEx(handle,
                     LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                     MAXDWORD, MAXDWORD, &whole_file)) {
      return 0;
    }
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EACCES;
  }

  int Identify(const std::string& path, FileIdentity& identity) override {
    // Opened for its attributes only, shared every way: an editor may hold
    // the table open.
    const HANDLE handle = ::CreateFileW(
        Wide(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                 ? ENOENT
                 : EACCES;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool known = ::GetFileInformationByHandle(handle, &info) &&
                       ::GetFileInformationByHandleEx(handle, FileBasicInfo,
                                                      &basic, sizeof basic);
    ::CloseHandle(handle);
    if (!known) return EIO;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode =
        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = static_cast<std::int64_t>(
        (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return EIO;
    identity.modified_nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            modified.time_since_epoch())
            .count();
    // 100-nanosecond ticks; whole seconds, as elsewhere.
    identity.changed_seconds = basic.ChangeTime.QuadPart / 10'000'000;
    return 0;
  }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static WindowsFileSystem file_system;
  return file_system;
}

}  // namespace durvo
