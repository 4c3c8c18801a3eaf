#include "support/fault_injecting_file_system.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <regex>
#include <utility>

namespace durvo::testing {
namespace {

// A temporary file is named after its target, the process and a count:
// "page.html.durvo2-4711-1.tmp". Runs in one test differ in the count.
std::string LastPart(const std::string& path) {
  static const std::regex kTemporary(R"(^(.*)\.durvo2-[0-9]+-[0-9]+\.tmp$)");
  const std::string name = std::filesystem::path(path).filename().string();
  std::smatch match;
  if (std::regex_match(name, match, kTemporary)) {
    return match[1].str() + ".durvo2-tmp";
  }
  return name;
}

}  // namespace

std::string_view FaultInjectingFileSystem::CallName(Call call) {
  switch (call) {
    case Call::kOpen:
      return "open";
    case Call::kClose:
      return "close";
    case Call::kRead:
      return "read";
    case Call::kWrite:
      return "write";
    case Call::kTruncate:
      return "truncate";
    case Call::kSeek:
      return "seek";
    case Call::kSeekToEnd:
      return "seek to end";
    case Call::kIdentifyOpen:
      return "fstat";
    case Call::kLock:
      return "lock";
    case Call::kIdentify:
      return "stat";
    case Call::kRename:
      return "rename";
    case Call::kRemove:
      return "remove";
    case Call::kReadLink:
      return "readlink";
    case Call::kCheckReadable:
      return "fcntl";
    case Call::kModifiedTime:
      return "fstat (mtime)";
    case Call::kCurrentDirectory:
      return "getcwd";
    case Call::kMakeDirectory:
      return "mkdir";
    case Call::kRemoveDirectory:
      return "rmdir";
    case Call::kTemporaryDirectory:
      return "TMPDIR";
  }
  return "?";
}

void FaultInjectingFileSystem::FailNth(Call call, std::string file, int n,
                                       int error) {
  faults_.push_back({call, std::move(file), n, error});
}

void FaultInjectingFileSystem::FillDiskAfter(std::int64_t bytes,
                                             std::string file) {
  room_ = bytes;
  room_file_ = std::move(file);
}

void FaultInjectingFileSystem::LimitWrites(std::size_t bytes) {
  write_limit_ = bytes;
}

void FaultInjectingFileSystem::Name(int fd, std::string name) {
  names_[fd] = std::move(name);
}

int FaultInjectingFileSystem::Count(Call call, std::string_view file) const {
  int count = 0;
  for (const auto& [key, calls] : counts_) {
    if (key.first == call && (file.empty() || key.second == file)) {
      count += calls;
    }
  }
  return count;
}

std::vector<std::string> FaultInjectingFileSystem::FilesOf(Call call) const {
  std::vector<std::string> files;
  for (const auto& [kind, file] : first_uses_) {
    if (kind == call) files.push_back(file);
  }
  return files;
}

std::string FaultInjectingFileSystem::FileOf(int fd) const {
  const auto named = names_.find(fd);
  return named == names_.end() ? "<fd " + std::to_string(fd) + ">"
                               : named->second;
}

int FaultInjectingFileSystem::Intercept(Call call, const std::string& file) {
  const auto key = std::make_pair(call, file);
  if (!counts_.contains(key)) first_uses_.push_back(key);
  const int on_file = ++counts_[key];
  const int on_any = Count(call);
  for (const Fault& fault : faults_) {
    if (fault.call != call) continue;
    const bool hit = fault.file.empty()
                         ? fault.n == on_any
                         : fault.file == file && fault.n == on_file;
    if (hit) {
      injected_ = true;
      return fault.error;
    }
  }
  return 0;
}

int FaultInjectingFileSystem::Open(const std::string& path, Access access,
                                   int& fd) {
  if (const int error = Intercept(Call::kOpen, LastPart(path))) return error;
  const int error = target_.Open(path, access, fd);
  if (error == 0) {
    names_[fd] = LastPart(path);
    opened_.insert(fd);
  }
  return error;
}

int FaultInjectingFileSystem::Close(int fd) {
  // A close that fails, or is interrupted, still gives the descriptor back,
  // as on Linux: a caller that tried again would close nothing, or another
  // file.
  const int error = Intercept(Call::kClose, FileOf(fd));
  const int closed = target_.Close(fd);
  names_.erase(fd);
  opened_.erase(fd);
  return error != 0 ? error : closed;
}

int FaultInjectingFileSystem::Read(int fd, char* data, std::size_t size,
                                   std::size_t& done) {
  if (const int error = Intercept(Call::kRead, FileOf(fd))) return error;
  return target_.Read(fd, data, size, done);
}

int FaultInjectingFileSystem::Write(int fd, const char* data, std::size_t size,
                                    std::size_t& done) {
  const std::string file = FileOf(fd);
  if (const int error = Intercept(Call::kWrite, file)) return error;
  if (write_limit_ > 0) size = std::min(size, write_limit_);
  const bool on_disk = room_ >= 0 && (room_file_.empty() || room_file_ == file);
  if (on_disk) {
    if (room_ == 0) return ENOSPC;
    size = std::min(size, static_cast<std::size_t>(room_));
  }
  const int error = target_.Write(fd, data, size, done);
  if (error == 0 && on_disk) room_ -= static_cast<std::int64_t>(done);
  return error;
}

int FaultInjectingFileSystem::Truncate(int fd, std::int64_t size) {
  if (const int error = Intercept(Call::kTruncate, FileOf(fd))) return error;
  return target_.Truncate(fd, size);
}

int FaultInjectingFileSystem::SeekToEnd(int fd, std::int64_t& size) {
  if (const int error = Intercept(Call::kSeekToEnd, FileOf(fd))) return error;
  return target_.SeekToEnd(fd, size);
}

int FaultInjectingFileSystem::Seek(int fd, std::int64_t offset) {
  if (const int error = Intercept(Call::kSeek, FileOf(fd))) return error;
  return target_.Seek(fd, offset);
}

int FaultInjectingFileSystem::IdentifyOpen(int fd, FileKey& key) {
  if (const int error = Intercept(Call::kIdentifyOpen, FileOf(fd))) {
    return error;
  }
  return target_.IdentifyOpen(fd, key);
}

int FaultInjectingFileSystem::ModifiedTime(int fd, std::int64_t& seconds) {
  if (const int error = Intercept(Call::kModifiedTime, FileOf(fd))) {
    return error;
  }
  return target_.ModifiedTime(fd, seconds);
}

int FaultInjectingFileSystem::CheckReadable(int fd) {
  if (const int error = Intercept(Call::kCheckReadable, FileOf(fd))) {
    return error;
  }
  return target_.CheckReadable(fd);
}

int FaultInjectingFileSystem::LockExclusive(int fd) {
  if (const int error = Intercept(Call::kLock, FileOf(fd))) return error;
  return target_.LockExclusive(fd);
}

int FaultInjectingFileSystem::Identify(const std::string& path,
                                       FileIdentity& identity) {
  if (const int error = Intercept(Call::kIdentify, LastPart(path))) {
    return error;
  }
  return target_.Identify(path, identity);
}

int FaultInjectingFileSystem::Rename(const std::string& from,
                                     const std::string& to) {
  if (const int error = Intercept(Call::kRename, LastPart(from))) return error;
  return target_.Rename(from, to);
}

int FaultInjectingFileSystem::Remove(const std::string& path) {
  if (const int error = Intercept(Call::kRemove, LastPart(path))) return error;
  return target_.Remove(path);
}

int FaultInjectingFileSystem::CurrentDirectory(std::string& path) {
  if (const int error = Intercept(Call::kCurrentDirectory, ".")) return error;
  return target_.CurrentDirectory(path);
}

int FaultInjectingFileSystem::MakePrivateDirectory(const std::string& path) {
  if (const int error = Intercept(Call::kMakeDirectory, LastPart(path))) {
    return error;
  }
  return target_.MakePrivateDirectory(path);
}

int FaultInjectingFileSystem::RemoveDirectory(const std::string& path) {
  if (const int error = Intercept(Call::kRemoveDirectory, LastPart(path))) {
    return error;
  }
  return target_.RemoveDirectory(path);
}

int FaultInjectingFileSystem::TemporaryDirectory(std::string& path) {
  if (const int error = Intercept(Call::kTemporaryDirectory, ".")) {
    return error;
  }
  return target_.TemporaryDirectory(path);
}

int FaultInjectingFileSystem::ReadLink(const std::string& path,
                                       std::string& target) {
  if (const int error = Intercept(Call::kReadLink, LastPart(path))) {
    return error;
  }
  return target_.ReadLink(path, target);
}

}  // namespace durvo::testing
