#ifndef DURVO_PLATFORM_FILE_IDENTITY_H_
#define DURVO_PLATFORM_FILE_IDENTITY_H_

#include <cstdint>
#include <string>

#include "base/status.h"

namespace durvo {

enum class FileKind : std::uint8_t {
  kRegular,
  kDirectory,
  kCharacterDevice,  // a terminal, the null device
  kBlockDevice,      // a disk
  kOther,            // a FIFO, a socket
};

// Which file a path or a descriptor leads to: two names with the same key
// are one file, whatever links lie between them.
struct FileKey {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  FileKind kind = FileKind::kOther;

  friend bool operator==(const FileKey&, const FileKey&) = default;
};

// What tells one state of a file from another without reading it: which
// file the path names, its size and its modification and change times.
// Times are only as fine as the file system keeps them, so two writes within
// one tick of its clock can leave the same identity behind.
struct FileIdentity {
  FileKey key;
  std::int64_t size = 0;
  std::int64_t modified_nanoseconds = 0;  // since the file clock's epoch
  // A change of permissions moves only this one; it must not go unseen,
  // since the file may have become unreadable.
  std::int64_t changed_seconds = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class FileSystem;

// The identity of the file at `path`, or why it cannot be had.
Status IdentifyFile(FileSystem& file_system, const std::string& path,
                    FileIdentity& identity);

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_IDENTITY_H_
