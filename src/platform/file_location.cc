#include "platform/file_location.h"

#include <cerrno>
#include <deque>

#include "platform/file_system.h"

namespace durvo {
namespace {

namespace fs = std::filesystem;

// Links that lead on to links beyond this count form a loop; the system
// itself gives up at 40.
constexpr int kMaxLinks = 40;

// The place `path` leads to, the way the system walks it: component by
// component from the current directory, every link on the way followed
// (one that dangles too, since writing through it creates its target), and
// ".." taken after the links before it. Paths are taken apart as text; the
// file system is asked only what each name is.
fs::path FollowLinks(FileSystem& file_system, const std::string& path) {
  std::string here;
  if (!fs::path(path).is_absolute() &&
      file_system.CurrentDirectory(here) != 0) {
    return fs::path(path).lexically_normal();
  }
  std::deque<fs::path> rest;
  for (const fs::path& part : fs::path(path)) rest.push_back(part);
  fs::path place = fs::path(path).is_absolute() ? fs::path(path).root_path()
                                                : fs::path(here);
  if (!rest.empty() && fs::path(path).is_absolute()) rest.pop_front();
  int links = 0;
  while (!rest.empty()) {
    const fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      place = place.parent_path();
      continue;
    }
    const fs::path next = place / part;
    std::string target;
    if (links < kMaxLinks && file_system.ReadLink(next.string(), target) == 0) {
      ++links;
      const fs::path link(target);
      std::deque<fs::path> parts(link.begin(), link.end());
      if (link.is_absolute()) {
        place = link.root_path();
        if (!parts.empty()) parts.pop_front();
      }
      rest.insert(rest.begin(), parts.begin(), parts.end());
      continue;
    }
    place = next;
  }
  return place.lexically_normal();
}

}  // namespace

FileLocation LocatePath(FileSystem& file_system, const std::string& path) {
  FileLocation location;
  location.place = FollowLinks(file_system, path);
  FileIdentity identity;
  if (file_system.Identify(path, identity) == 0) {
    location.file = identity.key;
  }
  return location;
}

FileLocation LocateDescriptor(FileSystem& file_system, int fd) {
  FileLocation location;
  FileKey key;
  if (file_system.IdentifyOpen(fd, key) == 0) location.file = key;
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
