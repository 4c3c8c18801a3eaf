#include "platform/atomic_file.h"

#include <algorithm>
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
// The path that stands for standard output.
constexpr std::string_view kStandardOutputName = "-";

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
std::string TemporaryNameBeside(const std::string& target_path,
                                bool with_name) {
  return DirectoryPart(target_path) +
         TemporaryName(with_name ? NamePart(target_path).substr(0, kMaxNameKept)
                                 : std::string());
}

}  // namespace

Status LocateOutputTarget(FileSystem& file_system, const std::string& path,
                          OutputTarget& target) {
  std::string place = path;
  for (int links = 0;; ++links) {
    std::string link;
    const int error = file_system.ReadLink(place, link);
    // No link: the file itself, or nothing yet, to be made right here.
    if (error == EINVAL || error == ENOENT) break;
    if (error != 0) return Status::Io(path, error);
    if (links == kMaxLinks) return Status::Io(path, ELOOP);
    place = IsAbsolute(link) ? link : DirectoryPart(place) + link;
  }
  target.path = place;
  target.existing.reset();
  FileIdentity identity;
  const int error = file_system.Identify(place, identity);
  if (error == 0) target.existing = identity.key;
  if (error != 0 && error != ENOENT) return Status::Io(path, error);
  return Status::Ok();
}

Status CheckReplaceable(FileSystem& file_system, const OutputTarget& target,
                        Recognises ours) {
  if (!target.existing) return Status::Ok();
  if (target.existing->kind != FileKind::kRegular) {
    return Status::Io(target.path, kNotRegularFile);
  }
  // Opened without waiting for a FIFO put there meanwhile, and refused if
  // it is one.
  FileHandle file(file_system);
  DURVO_RETURN_IF_ERROR(
      file.Open(target.path, FileSystem::Access::kReadRegular));
  char head[kHeadBytes];
  std::size_t size = 0;
  while (size < sizeof head) {
    std::size_t done = 0;
    if (const int error =
            file_system.Read(file.fd(), head + size, sizeof head - size, done);
        error != 0) {
      return Status::Io(target.path, error);
    }
    if (done == 0) break;
    size += done;
  }
  if (size == 0) return Status::Ok();
  FileEnds ends{std::string_view(head, size), {}};
  char tail[kTailBytes];
  if (size < sizeof head) {
    ends.tail = ends.head.substr(size - std::min(size, sizeof tail));
  } else {
    std::int64_t file_size = 0;
    if (const int error = file_system.SeekToEnd(file.fd(), file_size);
        error != 0) {
      return Status::Io(target.path, error);
    }
    const std::int64_t from =
        std::max<std::int64_t>(0, file_size - std::int64_t{sizeof tail});
    if (const int error = file_system.Seek(file.fd(), from); error != 0) {
      return Status::Io(target.path, error);
    }
    std::size_t tail_size = 0;
    while (tail_size < sizeof tail) {
      std::size_t done = 0;
      if (const int error = file_system.Read(file.fd(), tail + tail_size,
                                             sizeof tail - tail_size, done);
          error != 0) {
        return Status::Io(target.path, error);
      }
      if (done == 0) break;
      tail_size += done;
    }
    ends.tail = std::string_view(tail, tail_size);
  }
  if (ours(ends)) return Status::Ok();
  return Status::Io(target.path, EEXIST);
}

AtomicFile::AtomicFile(FileSystem& file_system, std::string shown_path)
    : file_system_(file_system),
      shown_path_(std::move(shown_path)),
      handle_(file_system),
      file_(handle_) {}

AtomicFile::~AtomicFile() { Abandon(); }

Status AtomicFile::Create(const OutputTarget& target) {
  if (shown_path_ == kStandardOutputName) {
    handle_.UseStandardOutput(shown_path_);
    to_standard_output_ = true;
    return Status::Ok();
  }
  target_path_ = target.path;
  bool with_name = true;
  int error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNamesToTry && error == EEXIST;
       ++attempt) {
    const std::string name = TemporaryNameBeside(target_path_, with_name);
    // Held until the file is kept for removal: a signal between the two
    // would leave it behind.
    TerminatingSignalsHeld held;
    const Status created = handle_.Open(name, FileSystem::Access::kCreateNew);
    error = created.error();
    if (error == ENAMETOOLONG && with_name) {
      with_name = false;
      error = EEXIST;  // once more, under the short name
      continue;
    }
    if (error == 0) {
      created_ = true;
      kept_slot_ = KeepTemporaryFile(name);
    }
  }
  if (error != 0) return Status::Io(shown_path_, error);
  return handle_.Identify(temporary_key_).OfFile(shown_path_);
}

Status AtomicFile::Commit() {
  const Status written = file_.Commit();
  // Standard output: nothing to name, and its failure is kept.
  if (to_standard_output_) return handle_.Close();
  DURVO_RETURN_IF_ERROR(written.OfFile(shown_path_));
  if (!created_) return handle_.Close();
  DURVO_RETURN_IF_ERROR(handle_.Close().OfFile(shown_path_));
  if (const int error = file_system_.Rename(handle_.path(), target_path_);
      error != 0) {
    return Status::Io(shown_path_, error);
  }
  Forget();
  return Status::Ok();
}

void AtomicFile::Abandon() {
  if (!created_) return;
  handle_.Discard();  // closed first: Windows removes no open file
  file_system_.Remove(handle_.path());
  Forget();
}

void AtomicFile::Forget() {
  created_ = false;
  ForgetTemporaryFile(kept_slot_);
  kept_slot_ = -1;
}

}  // namespace durvo
