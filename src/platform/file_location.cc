#include "platform/file_location.h"

#include <system_error>

#include "platform/file_system.h"

namespace durvo {
namespace {

namespace fs = std::filesystem;

// Links that lead on to links beyond this count form a loop; the system
// itself gives up at 40.
constexpr int kMaxLinks = 40;

// The place `path` leads to: every link followed, the ones that dangle
// included, since writing through a dangling link creates its target.
fs::path FollowLinks(const std::string& path) {
  std::error_code error;
  fs::path place = fs::absolute(path, error).lexically_normal();
  if (error) return fs::path(path).lexically_normal();
  for (int links = 0; links <= kMaxLinks; ++links) {
    if (!place.has_filename()) place = place.parent_path();
    // The directories on the way, as far as they exist, without links.
    const fs::path directory = fs::weakly_canonical(place.parent_path(), error);
    if (!error) place = directory / place.filename();
    const fs::file_status status = fs::symlink_status(place, error);
    if (error || !fs::is_symlink(status)) break;
    const fs::path target = fs::read_symlink(place, error);
    if (error) break;
    place = (target.is_absolute() ? target : place.parent_path() / target)
                .lexically_normal();
  }
  return place;
}

}  // namespace

FileLocation LocatePath(FileSystem& file_system, const std::string& path) {
  FileLocation location;
  location.place = FollowLinks(path);
  FileIdentity identity;
  if (RetryOnInterrupt([&] { return file_system.Identify(path, identity); }) ==
      0) {
    location.file = identity.key;
  }
  return location;
}

FileLocation LocateDescriptor(FileSystem& file_system, int fd) {
  FileLocation location;
  FileKey key;
  if (RetryOnInterrupt([&] { return file_system.IdentifyOpen(fd, key); }) ==
      0) {
    location.file = key;
  }
  return location;
}

bool SameFile(const FileLocation& a, const FileLocation& b) {
  const auto is_device = [](const FileLocation& location) {
    return location.file && location.file->kind == FileKind::kCharacterDevice;
  };
  if (is_device(a) || is_device(b)) return false;
  if (a.file && b.file && *a.file == *b.file) return true;
  return !a.place.empty() && a.place == b.place;
}

}  // namespace durvo
