#ifndef DURVO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define DURVO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace durvo::testing {

// A FileSystem whose files and directories live in this object, for the
// in-process tests of a run: no temporary directory, no current directory
// of the process changed, nothing shared with another test. It answers as
// the system's file system does (the same error numbers, POSIX's rules for
// open, rename, unlink and rmdir, a file key per file that stays through
// renames, modification times on the standard library's file clock), and
// the fault-injecting file system wraps it as it wraps the real one.
//
// Regular files and directories only. Not modelled, and so tested on the
// real disk: symbolic links (ReadLink finds none: EINVAL), FIFOs and
// devices, permissions, a disk's size (FaultInjectingFileSystem fills one
// up), terminals, other processes. Standard input and output are no
// descriptors of its own: a test opens a file here and gives its
// descriptor as the listing's.
//
// Paths begin at "/", or at the current directory. Windows' separator is
// taken beside '/', since the tool joins paths with it there.
class MemoryFileSystem : public FileSystem {
 public:
  // "/" and the temporary directory "/tmp"; "/" is the current directory.
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // For the test's own set-up and checks: none of them goes through the
  // calls a fault-injecting wrapper counts, and each throws where the
  // system call would fail.
  void MakeDirectories(const std::string& path);
  void ChangeDirectory(const std::string& path);
  // Creates or replaces the content of `path`, as a new write.
  void WriteFile(const std::string& path, std::string_view bytes);
  std::string ReadFile(const std::string& path) const;
  bool Exists(const std::string& path) const;
  // The names in a directory, in order.
  std::vector<std::string> List(const std::string& directory) const;
  // As utimensat sets it: the change time moves to now.
  void SetModifiedTime(const std::string& path,
                       std::filesystem::file_time_type time);
  std::filesystem::file_time_type ModifiedTimeOf(const std::string& path) const;
  // Where TemporaryDirectory points (TMPDIR); it is made if missing.
  void SetTemporaryDirectory(const std::string& path);
  // Descriptors open now.
  std::size_t open_files() const { return open_.size(); }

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
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int ReadLink(const std::string& path, std::string& target) override;
  int CurrentDirectory(std::string& path) override;
  int MakePrivateDirectory(const std::string& path) override;
  int RemoveDirectory(const std::string& path) override;
  int TemporaryDirectory(std::string& path) override;
  bool IsTerminal(int) override { return false; }

 private:
  struct Node;
  struct Entry;
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::int64_t position = 0;
    bool readable = false;
    bool writable = false;
    bool append = false;
  };

  // Where `path` leads: the directory that holds its last name, that name
  // and what stands under it (null: nothing). No allocation, so that a run
  // counted for its allocations counts none here.
  int Find(std::string_view path, Entry& entry) const;
  OpenFile* OpenFileOf(int fd);
  std::shared_ptr<Node> MakeNode(bool directory, Node* parent,
                                 std::string_view name);
  void Touch(Node& node);  // written: modified and changed now
  void Changed(Node& node);

  std::shared_ptr<Node> root_;
  std::shared_ptr<Node> current_;
  std::string temporary_ = "/tmp";
  std::map<int, OpenFile> open_;
  std::uint64_t next_inode_ = 1;
};

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
