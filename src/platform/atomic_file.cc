#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace durvo {
namespace {

// Links that lead on to links beyond this count form a loop; the system
// itself gives up at 40.
constexpr int kMaxLinks = 40;
// Of the target's name, in the temporary name: with the suffix it stays
// well below the 255 bytes most file systems allow.
constexpr std::size_t kMaxNameKept = 200;
// Names tried before giving up: each one taken means another process, or
// a run killed before it could clean up, used it.
constexpr int kNamesToTry = 100;

std::string::size_type LastSlash(const std::string& path) {
#ifdef _WIN32
  return path.find_last_of("/\\");
#else
  return path.rfind('/');
#endif
}

// "dir/" of "dir/name", "" of "name".
std::string DirectoryPart(const std::string& path) {
  const auto slash = LastSlash(path);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const auto slash = LastSlash(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// "page.html.durvo2-4711-3.tmp", or without the target's name where that
// name is so long that the file system takes no longer one.
std::string TemporaryName(const std::string& target_path, bool with_name) {
  static std::atomic<int> count{0};
  std::string name;
  if (with_name) name = NamePart(target_path).substr(0, kMaxNameKept);
  name += ".durvo2-" + std::to_string(ProcessNumber()) + "-" +
          std::to_string(++count) + ".tmp";
  return DirectoryPart(target_path) + name;
}

}  // namespace

int LocateOutputTarget(FileSystem& file_system, const std::string& path,
                       OutputTarget& target) {
  std::string place = path;
  for (int links = 0;; ++links) {
    std::string link;
    const int error =
        RetryOnInterrupt([&] { return file_system.ReadLink(place, link); });
    // No link: the file itself, or nothing yet, to be made right here.
    if (error == EINVAL || error == ENOENT) break;
    if (error != 0) return error;
    if (links == kMaxLinks) return ELOOP;
    place = IsAbsolute(link) ? link : DirectoryPart(place) + link;
  }
  target.path = place;
  target.existing.reset();
  FileIdentity identity;
  const int error =
      RetryOnInterrupt([&] { return file_system.Identify(place, identity); });
  if (error == 0) target.existing = identity.key;
  return error == ENOENT ? 0 : error;
}

int CheckReplaceable(FileSystem& file_system, const OutputTarget& target,
                     Recognises ours) {
  if (!target.existing) return 0;
  if (target.existing->kind != FileKind::kRegular) return kNotRegularFile;
  int fd = -1;
  if (const int error = RetryOnInterrupt([&] {
        return file_system.Open(target.path, FileSystem::Access::kReadRegular,
                                fd);
      });
      error != 0) {
    return error;
  }
  FileKey key;
  int error =
      RetryOnInterrupt([&] { return file_system.IdentifyOpen(fd, key); });
  if (error == 0 && key.kind != FileKind::kRegular) error = kNotRegularFile;
  char head[kHeadBytes];
  std::size_t size = 0;
  while (error == 0 && size < sizeof head) {
    std::size_t done = 0;
    error = RetryOnInterrupt([&] {
      return file_system.Read(fd, head + size, sizeof head - size, done);
    });
    if (done == 0) break;
    size += done;
  }
  file_system.Close(fd);
  if (error != 0) return error;
  if (size == 0 || ours(std::string_view(head, size))) return 0;
  return EEXIST;
}

AtomicFile::AtomicFile(FileSystem& file_system, std::string shown_path)
    : file_system_(file_system),
      shown_path_(std::move(shown_path)),
      file_(file_system) {}

AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Create(const OutputTarget& target) {
  target_path_ = target.path;
  bool with_name = true;
  int error = EEXIST;
  for (int attempt = 0; attempt < kNamesToTry && error == EEXIST; ++attempt) {
    file_.Bind(TemporaryName(target_path_, with_name));
    // Held until the file is kept for removal: a signal between the two
    // would leave it behind.
    TerminatingSignalsHeld held;
    error = file_.CreateNewWithResult();
    if (error == ENAMETOOLONG && with_name) {
      with_name = false;
      error = EEXIST;  // once more, under the short name
      continue;
    }
    if (error == 0) {
      created_ = true;
      kept_slot_ = KeepTemporaryFile(file_.path());
    }
  }
  if (error != 0) throw FileError(shown_path_, error);
  if (const int identified = file_.Identify(temporary_key_); identified != 0) {
    throw FileError(shown_path_, identified);
  }
}

void AtomicFile::Write(std::string_view text) {
  try {
    file_.Write(text);
  } catch (const FileError& error) {
    throw AsShown(error);
  }
}

void AtomicFile::EndLine() { Write("\r\n"); }

void AtomicFile::Flush() {
  try {
    file_.Commit();
  } catch (const FileError& error) {
    throw AsShown(error);
  }
}

void AtomicFile::Commit() {
  try {
    file_.Close();
  } catch (const FileError& error) {
    throw AsShown(error);
  }
  if (const int error = RetryOnInterrupt(
          [&] { return file_system_.Rename(file_.path(), target_path_); });
      error != 0) {
    throw FileError(shown_path_, error);
  }
  Forget();
}

void AtomicFile::Abandon() {
  if (!created_) return;
  file_.Discard();  // closed first: Windows removes no open file
  file_system_.Remove(file_.path());
  Forget();
}

void AtomicFile::Forget() {
  created_ = false;
  ForgetTemporaryFile(kept_slot_);
  kept_slot_ = -1;
}

// The user knows the file by the name given, not by its temporary one. A
// temporary file that ends in part of a piece is removed with the failure,
// and the file of that name stays as it was: nothing to say of the part.
FileError AtomicFile::AsShown(const FileError& error) const {
  return FileError(shown_path_, error.error());
}

}  // namespace durvo
