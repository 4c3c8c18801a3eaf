#ifndef DURVO_TESTS_SUPPORT_FAULT_INJECTING_FILE_SYSTEM_H_
#define DURVO_TESTS_SUPPORT_FAULT_INJECTING_FILE_SYSTEM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace durvo::testing {

// A FileSystem that hands every call on to a real one, except the calls it
// was told to spoil: the n-th call of a kind on a file fails with a given
// error, a disk fills up after so many bytes, or writes come back short.
// (A call interrupted by a signal never comes back up here: the system's
// file system makes it again.) Every call is counted, per kind and
// per file, so that a test can first watch a run and then fail each call it
// saw, one run per call, without a tracer or a full disk of its own.
//
// Files are told apart by the last part of their path; a temporary file,
// whose name changes from run to run, by its target's name and
// ".durvo2-tmp" (page.html.durvo2-tmp). Descriptors opened elsewhere
// (standard output) can be given a name with Name().
class FaultInjectingFileSystem : public FileSystem {
 public:
  enum class Call {
    kOpen,
    kClose,
    kRead,
    kWrite,
    kTruncate,
    kSeek,
    kSeekToEnd,
    kIdentifyOpen,
    kLock,
    kIdentify,
    kRename,
    kRemove,
    kReadLink,
    kCheckReadable,
    kModifiedTime,
    kCurrentDirectory,
    kMakeDirectory,
    kRemoveDirectory,
    kTemporaryDirectory,
  };
  static constexpr std::size_t kCallKinds = 19;
  static std::string_view CallName(Call call);

  explicit FaultInjectingFileSystem(FileSystem& target = FileSystem::Default())
      : target_(target) {}

  // The n-th call (counted from 1) of `call` on `file` fails with `error`
  // and is not made. An empty `file` counts the calls on every file.
  void FailNth(Call call, std::string file, int n, int error);
  // The files written through this file system share a disk with room for
  // `bytes` more: a write beyond it is cut short, the next fails with
  // ENOSPC. With a `file`, only that file's writes fill it.
  void FillDiskAfter(std::int64_t bytes, std::string file = {});
  // Every write takes at most `bytes`, as a pipe or a signal may make it.
  void LimitWrites(std::size_t bytes);
  // Names a descriptor that was not opened through this file system.
  void Name(int fd, std::string name);

  // Calls of `call` made (or failed) so far on `file`; on every file when
  // `file` is empty.
  int Count(Call call, std::string_view file = {}) const;
  // The files that calls of `call` went to, each once, in order of first use.
  std::vector<std::string> FilesOf(Call call) const;
  // Whether a fault was injected.
  bool injected() const { return injected_; }
  // Descriptors opened through this file system and not closed yet.
  std::size_t open_files() const { return opened_.size(); }

  int Open(const std::string& path, Access access, int& fd) override;
  int Close(int fd) override;
  int Read(int fd, char* data, std::size_t size, std::size_t& done) override;
  int Write(int fd, const char* data, std::size_t size,
            std::size_t& done) override;
  int Truncate(int fd, std::int64_t size) override;
  int Seek(int fd, std::int64_t offset) override;
  int SeekToEnd(int fd, std::int64_t& size) override;
  int IdentifyOpen(int fd, FileKey& key) override;
  int CheckReadable(int fd) override;
  int ModifiedTime(int fd, std::int64_t& seconds) override;
  int LockExclusive(int fd) override;
  int Identify(const std::string& path, FileIdentity& identity) override;
  // Counted on the file renamed, by its old name.
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int ReadLink(const std::string& path, std::string& target) override;
  int CurrentDirectory(std::string& path) override;
  int MakePrivateDirectory(const std::string& path) override;
  int RemoveDirectory(const std::string& path) override;
  int TemporaryDirectory(std::string& path) override;
  bool IsTerminal(int fd) override { return target_.IsTerminal(fd); }

 private:
  struct Fault {
    Call call;
    std::string file;
    int n;
    int error;
  };

  // Counts the call and returns the error it is to fail with, or 0 when it
  // is to be made.
  int Intercept(Call call, const std::string& file);
  std::string FileOf(int fd) const;

  FileSystem& target_;
  std::vector<Fault> faults_;
  std::int64_t room_ = -1;                     // -1: no limit
  std::string room_file_;                      // empty: every file
  std::size_t write_limit_ = 0;                // 0: no limit
  std::map<int, std::string> names_;           // descriptor -> file
  std::set<int> opened_;
  std::map<std::pair<Call, std::string>, int> counts_;
  std::vector<std::pair<Call, std::string>> first_uses_;
  bool injected_ = false;
};

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_FAULT_INJECTING_FILE_SYSTEM_H_
