#include "support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/file_error.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

// Descriptors far above the three standard ones and those a test process
// holds: one mixed up with a real descriptor is seen at once.
constexpr int kFirstDescriptor = 1000;
// A device number no disk has, so that no key here equals a real file's.
constexpr std::uint64_t kDevice = 0x6d656d;  // "mem"
// Beyond this a write fails as at a file-size limit, instead of the test
// running out of memory on a seek gone wrong.
constexpr std::int64_t kMaxFileSize = std::int64_t{1} << 30;

bool IsSeparator(char c) { return c == '/' || c == PreferredSeparator(); }

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::runtime_error Failure(const std::string& what, const std::string& path,
                           int error) {
  return std::runtime_error("memory file system: " + what + " " + path + ": " +
                            std::strerror(error));
}

}  // namespace

struct MemoryFileSystem::Node : std::enable_shared_from_this<Node> {
  bool directory = false;
  std::uint64_t inode = 0;
  // The directory that holds it; null for the root and for a node that was
  // removed (the root is its own parent).
  Node* parent = nullptr;
  bool removed = false;
  std::string name;
  std::string data;  // a regular file's bytes
  std::map<std::string, std::shared_ptr<Node>, std::less<>> children;
  fs::file_time_type modified;
  std::int64_t changed_seconds = 0;
  int locked_by = -1;  // the descriptor that holds the lock, if one does
};

// A path taken apart: the directory that holds its last name and what
// stands under that name. "/", "." and ".." name no entry of a directory
// of their own, and say which they are.
struct MemoryFileSystem::Entry {
  enum class Kind { kEntry, kRoot, kDot, kDotDot };
  Node* directory = nullptr;  // null for all but kEntry
  std::string_view name;
  std::shared_ptr<Node> node;  // null: nothing of that name
  Kind kind = Kind::kEntry;
  bool trailing_separator = false;
};

MemoryFileSystem::MemoryFileSystem() {
  root_ = MakeNode(/*directory=*/true, nullptr, "");
  current_ = root_;
  MakeDirectories(temporary_);
}

MemoryFileSystem::~MemoryFileSystem() = default;

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::MakeNode(
    bool directory, Node* parent, std::string_view name) {
  auto node = std::make_shared<Node>();
  node->directory = directory;
  node->inode = next_inode_++;
  node->parent = parent;
  node->name = std::string(name);
  Touch(*node);
  if (parent != nullptr) {
    parent->children.emplace(std::string(name), node);
    Touch(*parent);
  }
  return node;
}

void MemoryFileSystem::Touch(Node& node) {
  node.modified = fs::file_time_type::clock::now();
  node.changed_seconds = SecondsNow();
}

void MemoryFileSystem::Changed(Node& node) {
  node.changed_seconds = SecondsNow();
}

int MemoryFileSystem::Find(std::string_view path, Entry& entry) const {
  entry = Entry{};
  if (path.empty()) return ENOENT;
  const auto parent_of = [this](Node* node) -> Node* {
    return node == root_.get() ? node : node->parent;
  };
  Node* at = IsSeparator(path.front()) ? root_.get() : current_.get();
  std::size_t pos = 0;
  while (true) {
    while (pos < path.size() && IsSeparator(path[pos])) ++pos;
    if (pos == path.size()) {
      // Separators alone: the root itself.
      entry.kind = Entry::Kind::kRoot;
      entry.node = at->shared_from_this();
      return 0;
    }
    std::size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(pos, end - pos);
    std::size_t next = end;
    while (next < path.size() && IsSeparator(path[next])) ++next;
    if (next == path.size()) {
      entry.trailing_separator = next > end;
      if (part == "." || part == "..") {
        Node* node = part == "." ? at : parent_of(at);
        if (node == nullptr) return ENOENT;
        entry.kind = part == "." ? Entry::Kind::kDot : Entry::Kind::kDotDot;
        entry.node = node->shared_from_this();
        return 0;
      }
      entry.directory = at;
      entry.name = part;
      const auto found = at->children.find(part);
      if (found != at->children.end()) entry.node = found->second;
      if (entry.node && entry.trailing_separator && !entry.node->directory) {
        return ENOTDIR;
      }
      return 0;
    }
    if (part == "..") {
      at = parent_of(at);
      if (at == nullptr) return ENOENT;
    } else if (part != ".") {
      const auto found = at->children.find(part);
      if (found == at->children.end()) return ENOENT;
      if (!found->second->directory) return ENOTDIR;
      at = found->second.get();
    }
    pos = next;
  }
}

MemoryFileSystem::OpenFile* MemoryFileSystem::OpenFileOf(int fd) {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

int MemoryFileSystem::Open(const std::string& path, Access access, int& fd) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  const bool creates = access == Access::kCreate ||
                       access == Access::kCreateNew ||
                       access == Access::kWrite || access == Access::kReadWrite;
  const bool writes = creates || access == Access::kAppend;
  std::shared_ptr<Node> node = entry.node;
  if (!node) {
    if (!creates) return ENOENT;
    if (entry.trailing_separator) return EISDIR;
    if (entry.directory->removed) return ENOENT;
    node = MakeNode(/*directory=*/false, entry.directory, entry.name);
  } else if (access == Access::kCreateNew) {
    return EEXIST;
  } else if (node->directory && writes) {
    return EISDIR;
  } else if (!node->directory && access == Access::kDirectory) {
    return ENOTDIR;
  } else if (access == Access::kCreate) {
    node->data.clear();
    Touch(*node);
  }
  OpenFile file;
  file.node = std::move(node);
  file.readable = !writes || access == Access::kReadWrite;
  file.writable = writes;
  file.append = access == Access::kAppend;
  fd = kFirstDescriptor;
  while (open_.contains(fd)) ++fd;
  open_.emplace(fd, std::move(file));
  return 0;
}

int MemoryFileSystem::Close(int fd) {
  const auto found = open_.find(fd);
  if (found == open_.end()) return EBADF;
  if (found->second.node->locked_by == fd) found->second.node->locked_by = -1;
  open_.erase(found);
  return 0;
}

int MemoryFileSystem::Read(int fd, char* data, std::size_t size,
                           std::size_t& done) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr || !file->readable) return EBADF;
  const Node& node = *file->node;
  if (node.directory) return EISDIR;
  done = 0;
  const auto position = static_cast<std::size_t>(file->position);
  if (position < node.data.size()) {
    done = std::min(size, node.data.size() - position);
    std::memcpy(data, node.data.data() + position, done);
    file->position += static_cast<std::int64_t>(done);
  }
  return 0;
}

int MemoryFileSystem::Write(int fd, const char* data, std::size_t size,
                            std::size_t& done) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr || !file->writable) return EBADF;
  Node& node = *file->node;
  if (file->append)
    file->position = static_cast<std::int64_t>(node.data.size());
  done = 0;
  if (size == 0) return 0;
  if (file->position + static_cast<std::int64_t>(size) > kMaxFileSize) {
    return EFBIG;
  }
  const auto position = static_cast<std::size_t>(file->position);
  if (node.data.size() < position + size) node.data.resize(position + size);
  std::memcpy(node.data.data() + position, data, size);
  file->position += static_cast<std::int64_t>(size);
  done = size;
  Touch(node);
  return 0;
}

int MemoryFileSystem::Truncate(int fd, std::int64_t size) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  if (!file->writable || file->node->directory || size < 0) return EINVAL;
  if (size > kMaxFileSize) return EFBIG;
  file->node->data.resize(static_cast<std::size_t>(size));
  Touch(*file->node);
  return 0;
}

int MemoryFileSystem::Seek(int fd, std::int64_t offset) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  if (offset < 0) return EINVAL;
  file->position = offset;
  return 0;
}

int MemoryFileSystem::SeekToEnd(int fd, std::int64_t& size) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  file->position = static_cast<std::int64_t>(file->node->data.size());
  size = file->position;
  return 0;
}

int MemoryFileSystem::IdentifyOpen(int fd, FileKey& key) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  key = {kDevice, file->node->inode,
         file->node->directory ? FileKind::kDirectory : FileKind::kRegular};
  return 0;
}

int MemoryFileSystem::CheckReadable(int fd) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  return file->readable ? 0 : kNotOpenForReading;
}

int MemoryFileSystem::ModifiedTime(int fd, std::int64_t& seconds) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  seconds = std::chrono::duration_cast<std::chrono::seconds>(
                fs::file_time_type::clock::to_sys(file->node->modified)
                    .time_since_epoch())
                .count();
  return 0;
}

int MemoryFileSystem::LockExclusive(int fd) {
  OpenFile* file = OpenFileOf(fd);
  if (file == nullptr) return EBADF;
  int& holder = file->node->locked_by;
  if (holder != -1 && holder != fd) return EWOULDBLOCK;
  holder = fd;
  return 0;
}

int MemoryFileSystem::Identify(const std::string& path,
                               FileIdentity& identity) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  if (!entry.node) return ENOENT;
  const Node& node = *entry.node;
  identity.key = {kDevice, node.inode,
                  node.directory ? FileKind::kDirectory : FileKind::kRegular};
  identity.size = static_cast<std::int64_t>(node.data.size());
  identity.modified_nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          node.modified.time_since_epoch())
          .count();
  identity.changed_seconds = node.changed_seconds;
  return 0;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  Entry source;
  if (const int error = Find(from, source); error != 0) return error;
  if (!source.node) return ENOENT;
  Entry target;
  if (const int error = Find(to, target); error != 0) return error;
  if (source.kind != Entry::Kind::kEntry ||
      target.kind != Entry::Kind::kEntry) {
    return EBUSY;
  }
  if (target.directory->removed) return ENOENT;
  if (!source.node->directory && target.trailing_separator) return ENOTDIR;
  if (source.node == target.node) return 0;
  if (source.node->directory) {
    // Not into itself, nor below.
    for (const Node* up = target.directory; up != nullptr;
         up = up == root_.get() ? nullptr : up->parent) {
      if (up == source.node.get()) return EINVAL;
    }
  }
  if (target.node) {
    if (source.node->directory && !target.node->directory) return ENOTDIR;
    if (!source.node->directory && target.node->directory) return EISDIR;
    if (target.node->directory && !target.node->children.empty()) {
      return ENOTEMPTY;
    }
    target.node->parent = nullptr;
    target.node->removed = true;
    Changed(*target.node);
  }
  std::shared_ptr<Node> moved = source.node;
  source.directory->children.erase(
      source.directory->children.find(source.name));
  moved->parent = target.directory;
  moved->name = std::string(target.name);
  target.directory->children.insert_or_assign(std::string(target.name), moved);
  Changed(*moved);
  Touch(*source.directory);
  Touch(*target.directory);
  return 0;
}

int MemoryFileSystem::Remove(const std::string& path) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  if (!entry.node) return ENOENT;
  if (entry.kind != Entry::Kind::kEntry || entry.node->directory) {
    return EISDIR;
  }
  entry.node->parent = nullptr;
  entry.node->removed = true;
  Changed(*entry.node);
  entry.directory->children.erase(entry.directory->children.find(entry.name));
  Touch(*entry.directory);
  return 0;
}

int MemoryFileSystem::ReadLink(const std::string& path, std::string&) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  return entry.node ? EINVAL : ENOENT;
}

int MemoryFileSystem::CurrentDirectory(std::string& path) {
  std::vector<const Node*> up;
  for (const Node* node = current_.get(); node != root_.get();
       node = node->parent) {
    if (node == nullptr) return ENOENT;  // removed, or below one removed
    up.push_back(node);
  }
  std::string here(up.empty() ? 1 : 0, '/');
  for (auto node = up.rbegin(); node != up.rend(); ++node) {
    here.push_back('/');
    here.append((*node)->name);
  }
  path = std::move(here);
  return 0;
}

int MemoryFileSystem::MakePrivateDirectory(const std::string& path) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  if (entry.node) return EEXIST;
  if (entry.directory->removed) return ENOENT;
  MakeNode(/*directory=*/true, entry.directory, entry.name);
  return 0;
}

int MemoryFileSystem::RemoveDirectory(const std::string& path) {
  Entry entry;
  if (const int error = Find(path, entry); error != 0) return error;
  switch (entry.kind) {
    case Entry::Kind::kRoot:
      return EBUSY;
    case Entry::Kind::kDot:
      return EINVAL;
    case Entry::Kind::kDotDot:
      return ENOTEMPTY;
    case Entry::Kind::kEntry:
      break;
  }
  if (!entry.node) return ENOENT;
  if (!entry.node->directory) return ENOTDIR;
  if (!entry.node->children.empty()) return ENOTEMPTY;
  entry.node->parent = nullptr;
  entry.node->removed = true;
  Changed(*entry.node);
  entry.directory->children.erase(entry.directory->children.find(entry.name));
  Touch(*entry.directory);
  return 0;
}

int MemoryFileSystem::TemporaryDirectory(std::string& path) {
  path = temporary_;
  return 0;
}

void MemoryFileSystem::MakeDirectories(const std::string& path) {
  for (std::size_t end = 0; end != std::string::npos;) {
    end = path.find_first_of(std::string("/") + PreferredSeparator(), end + 1);
    const std::string prefix = path.substr(0, end);
    Entry entry;
    int error = Find(prefix, entry);
    if (error == 0 && entry.node && !entry.node->directory) error = ENOTDIR;
    if (error == 0 && !entry.node) error = MakePrivateDirectory(prefix);
    if (error != 0) throw Failure("cannot make", prefix, error);
  }
}

void MemoryFileSystem::ChangeDirectory(const std::string& path) {
  Entry entry;
  int error = Find(path, entry);
  if (error == 0 && !entry.node) error = ENOENT;
  if (error == 0 && !entry.node->directory) error = ENOTDIR;
  if (error != 0) throw Failure("cannot change into", path, error);
  current_ = entry.node;
}

void MemoryFileSystem::WriteFile(const std::string& path,
                                 std::string_view bytes) {
  int fd = -1;
  int error = Open(path, Access::kCreate, fd);
  std::size_t done = 0;
  if (error == 0) error = Write(fd, bytes.data(), bytes.size(), done);
  if (fd >= 0) Close(fd);
  if (error != 0) throw Failure("cannot write", path, error);
}

std::string MemoryFileSystem::ReadFile(const std::string& path) const {
  Entry entry;
  int error = Find(path, entry);
  if (error == 0 && !entry.node) error = ENOENT;
  if (error == 0 && entry.node->directory) error = EISDIR;
  if (error != 0) throw Failure("cannot read", path, error);
  return entry.node->data;
}

bool MemoryFileSystem::Exists(const std::string& path) const {
  Entry entry;
  return Find(path, entry) == 0 && entry.node != nullptr;
}

std::vector<std::string> MemoryFileSystem::List(
    const std::string& directory) const {
  Entry entry;
  int error = Find(directory, entry);
  if (error == 0 && !entry.node) error = ENOENT;
  if (error == 0 && !entry.node->directory) error = ENOTDIR;
  if (error != 0) throw Failure("cannot list", directory, error);
  std::vector<std::string> names;
  for (const auto& [name, node] : entry.node->children) names.push_back(name);
  return names;
}

void MemoryFileSystem::SetModifiedTime(const std::string& path,
                                       fs::file_time_type time) {
  Entry entry;
  int error = Find(path, entry);
  if (error == 0 && !entry.node) error = ENOENT;
  if (error != 0) throw Failure("cannot set the time of", path, error);
  entry.node->modified = time;
  Changed(*entry.node);
}

fs::file_time_type MemoryFileSystem::ModifiedTimeOf(
    const std::string& path) const {
  Entry entry;
  int error = Find(path, entry);
  if (error == 0 && !entry.node) error = ENOENT;
  if (error != 0) throw Failure("cannot read the time of", path, error);
  return entry.node->modified;
}

void MemoryFileSystem::SetTemporaryDirectory(const std::string& path) {
  MakeDirectories(path);
  temporary_ = path;
}

}  // namespace durvo::testing
