#include "console/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "console/file_error.h"

namespace durvo {

FileIdentity IdentifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw FileError(path, errno);
  }
  // The modification time through the standard library, which knows where
  // each system keeps its nanoseconds; the plain POSIX fields hold seconds.
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) throw FileError(path, error.value());

  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::int64_t>(info.st_size);
  identity.modified_nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          modified.time_since_epoch())
          .count();
  identity.changed_seconds = static_cast<std::int64_t>(info.st_ctime);
  return identity;
}

}  // namespace durvo
