#ifndef DURVO_PLATFORM_FILE_LOCATION_H_
#define DURVO_PLATFORM_FILE_LOCATION_H_

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace durvo {

class FileSystem;

// Where a path leads: the place it names once every symbolic link on the
// way has been followed (one that dangles too: it leads where a file would
// be created), and which file is there, if one is. A descriptor (standard
// output) has a file but no place.
struct FileLocation {
  std::filesystem::path place;  // absolute and normal; empty: a descriptor
  std::optional<FileKey> file;  // nothing where no file is yet
};

FileLocation LocatePath(FileSystem& file_system, const std::string& path);
FileLocation LocateDescriptor(FileSystem& file_system, int fd);

// Whether writing through one would change what the other reads or holds:
// one file by its place, or by its device and inode (hard links, other
// spellings). A character device (a terminal, the null device) is never the
// same as anything: nothing on it can be overwritten.
bool SameFile(const FileLocation& a, const FileLocation& b);

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_LOCATION_H_
