#ifndef DURVO_PLATFORM_ATOMIC_FILE_H_
#define DURVO_PLATFORM_ATOMIC_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/output_file.h"

namespace durvo {

class FileSystem;

// Where writing an output path lands: the path itself, or, for a symbolic
// link, the file the link leads to (a dangling link leads to where that
// file would be made). The link stays a link; its target is replaced.
struct OutputTarget {
  std::string path;
  std::optional<FileKey> existing;  // what stands there now, if anything
};

// Follows `path` through at most 40 symbolic links (ELOOP beyond).
Status LocateOutputTarget(FileSystem& file_system, const std::string& path,
                          OutputTarget& target);

// The first and the last bytes of a file, enough for a mark at its head
// or its end (a zip archive ends in its directory); Recognises says whether
// they are those of a file of a kind this tool writes. A file shorter than
// the head is all head, and its tail the last bytes of it.
constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kTailBytes = 256;
struct FileEnds {
  std::string_view head;
  std::string_view tail;
};
using Recognises = bool (*)(const FileEnds& ends);

// Whether the file at `target` may be replaced: when nothing stands there,
// or a regular file that is empty or that `ours` recognises. Otherwise the
// failure says why not, by its error: kNotRegularFile for a directory, a
// FIFO, a device or a socket; EEXIST for a file of someone else's; or why
// the file could not be read to tell.
Status CheckReplaceable(FileSystem& file_system, const OutputTarget& target,
                        Recognises ours);

// An output written whole under a temporary name beside its target and
// renamed over it at the end (or, for the path "-", to standard output as it
// goes), so that a reader finds the earlier file or
// the whole new one, never part of one, and a failed run leaves the earlier
// file as it was. The temporary file is the run's own: made new (no file of
// that name, no link followed), under a name no other running process
// picks, kept for removal by the signal handlers from the moment it exists,
// and removed on every failure.
class AtomicFile {
 public:
  // `shown_path`: the path as the user gave it, for every message.
  AtomicFile(FileSystem& file_system, std::string shown_path);
  ~AtomicFile();  // removes the temporary file of a file not committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file in the directory of `target`. A failure names
  // the path as given.
  Status Create(const OutputTarget& target);
  bool is_open() const { return handle_.is_open(); }
  const std::string& shown_path() const { return shown_path_; }
  const std::string& target_path() const { return target_path_; }
  // What the temporary file is, for the own-file check.
  const FileKey& temporary_key() const { return temporary_key_; }

  // Writing, as to any output file; the first failure shows at Commit.
  void Write(std::string_view text) { file_.Write(text); }
  void EndLine() { file_.EndLine(); }
  // Ok, or the first failure of a write, said of the path as given.
  // Standard output is no file of the run's: a failed write there ends the
  // writing but not the run, and shows in standard_output_error alone.
  Status status() const {
    if (to_standard_output()) return Status::Ok();
    return file_.status().OfFile(shown_path_);
  }
  // The system's error number of the first failed write to standard
  // output, or 0.
  int standard_output_error() const {
    return to_standard_output() ? file_.status().error() : 0;
  }

  // Writes out what is left, closes the temporary file and gives it the
  // target's name in one step. A failure names the path as given; one of
  // standard output shows in standard_output_error.
  Status Commit();
  // Closes and removes the temporary file.
  void Abandon();

 private:
  void Forget();  // the temporary file is gone, or has its final name
  bool to_standard_output() const { return to_standard_output_; }

  FileSystem& file_system_;
  std::string shown_path_;
  std::string target_path_;
  FileHandle handle_;  // under the temporary name, open from Create on
  OutputFile file_;
  FileKey temporary_key_;
  bool created_ = false;  // the temporary file exists
  bool to_standard_output_ = false;  // "-", from Create on
  int kept_slot_ = -1;    // in the registry of temporary files, if kept
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_ATOMIC_FILE_H_
