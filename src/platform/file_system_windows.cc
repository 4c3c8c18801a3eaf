#include <fcntl.h>
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "platform/file_system.h"

// The C runtime's descriptors, always in binary mode: the report's bytes
// must be those the Linux build writes, CR LF included and nothing added.
namespace durvo {
namespace {

// A narrow path, as the runtime's narrow calls and the command line give
// it, is one character per byte: this runtime's std::filesystem reads it so
// (its string() writes UTF-8, which is why that is not used to go back).
std::wstring Wide(const std::string& path) {
  return std::filesystem::path(path).wstring();
}

// The narrow form that Wide reads back as `wide`; false for a character it
// cannot hold, beyond U+00FF.
bool Narrow(const std::wstring& wide, std::string& narrow) {
  narrow.clear();
  for (const wchar_t c : wide) {
    if (static_cast<unsigned>(c) > 0xFF) return false;
    narrow += static_cast<char>(static_cast<unsigned char>(c));
  }
  return true;
}

// A device (the console, NUL) or a pipe has no file index to go by.
int KeyOf(HANDLE handle, FileKey& key) {
  key = FileKey{};
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      key.kind = FileKind::kCharacterDevice;
      return 0;
    case FILE_TYPE_DISK:
      break;
    default:
      key.kind = FileKind::kOther;
      return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return EIO;
  key.device = info.dwVolumeSerialNumber;
  key.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  key.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                 ? FileKind::kDirectory
                 : FileKind::kRegular;
  return 0;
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
      case Access::kReadRegular:
        flags |= _O_RDONLY;
        break;
      case Access::kCreate:
        flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
        break;
      case Access::kCreateNew:
        flags |= _O_WRONLY | _O_CREAT | _O_EXCL;
        break;
      case Access::kWrite:
        flags |= _O_WRONLY | _O_CREAT;
        break;
      case Access::kAppend:
        flags |= _O_WRONLY | _O_APPEND;
        break;
      case Access::kReadWrite:
        flags |= _O_RDWR | _O_CREAT;
        break;
      case Access::kDirectory:
        // A directory cannot be locked here: the caller locks a file.
        return ENOSYS;
    }
    fd = ::_wopen(Wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd >= 0) return 0;
    // Windows opens no directory and says "access denied"; the messages
    // say what it is, as they do elsewhere.
    const int error = errno;
    std::error_code ignored;
    if (error == EACCES && std::filesystem::is_directory(Wide(path), ignored)) {
      return EISDIR;
    }
    return error;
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

  int Seek(int fd, std::int64_t offset) override {
    return ::_lseeki64(fd, offset, SEEK_SET) < 0 ? errno : 0;
  }

  int SeekToEnd(int fd, std::int64_t& size) override {
    const __int64 end = ::_lseeki64(fd, 0, SEEK_END);
    if (end < 0) return errno;
    size = end;
    return 0;
  }

  int IdentifyOpen(int fd, FileKey& key) override {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return EBADF;
    return KeyOf(handle, key);
  }

  // The runtime does not tell how a descriptor it did not open was opened:
  // one on a handle is taken as readable, and a failed read says otherwise.
  int ModifiedTime(int fd, std::int64_t& seconds) override {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0) return errno;
    seconds = static_cast<std::int64_t>(info.st_mtime);
    return 0;
  }

  int CheckReadable(int fd) override {
    return ::_get_osfhandle(fd) == -1 ? EBADF : 0;
  }

  // One byte far beyond any data, locked from a handle of its own: a lock
  // on the file's bytes would bar this very process from writing them
  // through its other handles.
  int LockExclusive(int fd) override {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return EBADF;
    OVERLAPPED far_byte{};
    far_byte.Offset = 0xFFFFFFFE;
    far_byte.OffsetHigh = 0x7FFFFFFF;
    if (::LockFileEx(handle,
                     LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                     0, &far_byte)) {
      return 0;
    }
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EACCES;
  }

  int Identify(const std::string& path, FileIdentity& identity) override {
    // Opened for its attributes only, shared every way: an editor may hold
    // the table open.
    const std::filesystem::path& native = NativePathOf(path);
    const HANDLE handle = ::CreateFileW(
        native.c_str(), FILE_READ_ATTRIBUTES,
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
    const int key_error = KeyOf(handle, identity.key);
    if (key_error == 0 && (identity.key.kind == FileKind::kCharacterDevice ||
                           identity.key.kind == FileKind::kOther)) {
      ::CloseHandle(handle);  // a device or a pipe: nothing more to know
      return 0;
    }
    const bool known = key_error == 0 &&
                       ::GetFileInformationByHandle(handle, &info) &&
                       ::GetFileInformationByHandleEx(handle, FileBasicInfo,
                                                      &basic, sizeof basic);
    ::CloseHandle(handle);
    if (!known) return key_error != 0 ? key_error : EIO;
    identity.size = static_cast<std::int64_t>(
        (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(native, error);
    if (error) return EIO;
    identity.modified_nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            modified.time_since_epoch())
            .count();
    // 100-nanosecond ticks; whole seconds, as elsewhere.
    identity.changed_seconds = basic.ChangeTime.QuadPart / 10'000'000;
    return 0;
  }

  int Rename(const std::string& from, const std::string& to) override {
    if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return 0;
    }
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ||
                   ::GetLastError() == ERROR_PATH_NOT_FOUND
               ? ENOENT
               : EACCES;
  }

  int Remove(const std::string& path) override {
    return ::_wunlink(Wide(path).c_str()) == 0 ? 0 : errno;
  }

  // Links are rare on Windows and need privileges to make: every path is
  // taken as the file it names.
  int ReadLink(const std::string&, std::string&) override { return EINVAL; }

  int CurrentDirectory(std::string& path) override {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) return EACCES;
    return Narrow(here.wstring(), path) ? 0 : ENAMETOOLONG;
  }

  // A folder made under the user's own temporary folder, which other users
  // cannot enter, keeps its rights.
  int MakePrivateDirectory(const std::string& path) override {
    return ::_wmkdir(Wide(path).c_str()) == 0 ? 0 : errno;
  }

  int RemoveDirectory(const std::string& path) override {
    return ::_wrmdir(Wide(path).c_str()) == 0 ? 0 : errno;
  }

  int TemporaryDirectory(std::string& path) override {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error);
    if (error) return ENOENT;
    std::wstring wide = folder.wstring();
    if (!Narrow(wide, path)) {
      // A name beyond what a narrow path holds: its short (8.3) form.
      wchar_t shortened[MAX_PATH];
      const DWORD size = ::GetShortPathNameW(wide.c_str(), shortened, MAX_PATH);
      if (size == 0 || size >= MAX_PATH || !Narrow(shortened, path)) {
        return ENAMETOOLONG;
      }
    }
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) {
      path.pop_back();
    }
    return 0;
  }

  bool IsTerminal(int fd) override { return ::_isatty(fd) != 0; }

 private:
  // durvo.cfg is identified every millisecond of a run: its path is
  // converted once, not at every check.
  const std::filesystem::path& NativePathOf(const std::string& path) {
    if (path != identified_path_ || identified_native_.empty()) {
      identified_path_ = path;
      identified_native_ = std::filesystem::path(path);
    }
    return identified_native_;
  }

  std::string identified_path_;
  std::filesystem::path identified_native_;
};

}  // namespace

FileSystem& FileSystem::Default() {
  static WindowsFileSystem file_system;
  return file_system;
}

char PreferredSeparator() { return '\\'; }

}  // namespace durvo
