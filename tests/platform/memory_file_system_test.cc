// The in-memory file system stands in for the system's in the in-process
// tests of a run, so it must answer as the system does: every case here
// runs on both, the system's in a temporary directory, and each call must
// give the same error number and leave the same bytes. (Windows' file
// system differs from POSIX in its locks and its renames; there the cases
// run on the memory file system alone.)
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

using Access = FileSystem::Access;

enum class Kind { kMemory, kSystem };

class FileSystemContractTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { Start(); }

  // A fresh start: the old directory goes first, since it takes the
  // process back to where it was.
  void Start() {
    dir_.reset();
    memory_.reset();
    if (GetParam() == Kind::kSystem) {
      dir_ = std::make_unique<TempDir>();
      file_system_ = &FileSystem::Default();
    } else {
      memory_ = std::make_unique<MemoryFileSystem>();
      memory_->MakeDirectories("/work");
      memory_->ChangeDirectory("/work");
      file_system_ = memory_.get();
    }
    // The same start on both: a file, an empty directory, and one that
    // holds a file.
    MakeFile("file", "abc");
    ASSERT_EQ(fs().MakePrivateDirectory("dir"), 0);
    ASSERT_EQ(fs().MakePrivateDirectory("full"), 0);
    MakeFile("full/inner", "");
  }

  FileSystem& fs() { return *file_system_; }

  void MakeFile(const std::string& path, std::string_view bytes) {
    int fd = -1;
    ASSERT_EQ(fs().Open(path, Access::kCreate, fd), 0) << path;
    std::size_t done = 0;
    ASSERT_EQ(fs().Write(fd, bytes.data(), bytes.size(), done), 0);
    ASSERT_EQ(done, bytes.size());
    ASSERT_EQ(fs().Close(fd), 0);
  }

  // The whole file from its start, through a descriptor of its own.
  std::string Content(const std::string& path) {
    int fd = -1;
    EXPECT_EQ(fs().Open(path, Access::kRead, fd), 0) << path;
    std::string bytes = ReadToEnd(fd);
    fs().Close(fd);
    return bytes;
  }

  std::string ReadToEnd(int fd) {
    std::string bytes;
    char block[2];  // small, so that reads come back in pieces
    std::size_t done = 0;
    while (fs().Read(fd, block, sizeof block, done) == 0 && done > 0) {
      bytes.append(block, done);
    }
    return bytes;
  }

  FileKey KeyOf(const std::string& path) {
    FileIdentity identity;
    EXPECT_EQ(fs().Identify(path, identity), 0) << path;
    return identity.key;
  }

 private:
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<MemoryFileSystem> memory_;
  FileSystem* file_system_ = nullptr;
};

// Opens `path` and makes `call` on the descriptor; the open's error where
// it fails.
int OnOpened(FileSystem& fs, const std::string& path, Access access,
             const std::function<int(int)>& call) {
  int fd = -1;
  if (const int error = fs.Open(path, access, fd); error != 0) return error;
  const int error = call(fd);
  fs.Close(fd);
  return error;
}

TEST_P(FileSystemContractTest, CallsFailWithTheSystemsErrors) {
  const auto open = [](std::string path, Access access) {
    return [=](FileSystem& fs) {
      return OnOpened(fs, path, access, [](int) { return 0; });
    };
  };
  const auto on_file = [](std::string path, Access access,
                          std::function<int(FileSystem&, int)> call) {
    return [=](FileSystem& fs) {
      return OnOpened(fs, path, access, [&](int fd) { return call(fs, fd); });
    };
  };
  char byte = 0;
  std::size_t done = 0;
  const struct {
    const char* what;
    std::function<int(FileSystem&)> call;
    int error;
  } cases[] = {
      {"open a missing file", open("missing", Access::kRead), ENOENT},
      {"open below a missing directory", open("missing/x", Access::kRead),
       ENOENT},
      {"open below a file", open("file/x", Access::kRead), ENOTDIR},
      {"open a file as a directory", open("file/", Access::kRead), ENOTDIR},
      {"open a directory for reading", open("dir", Access::kRead), 0},
      {"open a directory without waiting", open("dir", Access::kReadRegular),
       0},
      {"create over a directory", open("dir", Access::kCreate), EISDIR},
      {"create new over a file", open("file", Access::kCreateNew), EEXIST},
      {"create new over a directory", open("dir", Access::kCreateNew), EEXIST},
      {"create below a missing directory", open("missing/x", Access::kCreate),
       ENOENT},
      {"create a name ending in a separator", open("new/", Access::kCreate),
       EISDIR},
      {"append to a missing file", open("missing", Access::kAppend), ENOENT},
      {"append to a directory", open("dir", Access::kAppend), EISDIR},
      {"write to a directory", open("dir", Access::kWrite), EISDIR},
      {"read and write a directory", open("dir", Access::kReadWrite), EISDIR},
      {"open a file as a directory to lock", open("file", Access::kDirectory),
       ENOTDIR},
      {"open a missing directory to lock", open("missing", Access::kDirectory),
       ENOENT},
      {"open the current directory to lock", open(".", Access::kDirectory), 0},
      {"read a directory",
       on_file(
           "dir", Access::kRead,
           [&](FileSystem& fs, int fd) { return fs.Read(fd, &byte, 1, done); }),
       EISDIR},
      {"write what was opened for reading",
       on_file(
           "file", Access::kRead,
           [&](FileSystem& fs, int fd) { return fs.Write(fd, "x", 1, done); }),
       EBADF},
      {"read what was opened for writing",
       on_file(
           "file", Access::kWrite,
           [&](FileSystem& fs, int fd) { return fs.Read(fd, &byte, 1, done); }),
       EBADF},
      {"read what was opened to append",
       on_file(
           "file", Access::kAppend,
           [&](FileSystem& fs, int fd) { return fs.Read(fd, &byte, 1, done); }),
       EBADF},
      {"cut what was opened for reading",
       on_file("file", Access::kRead,
               [](FileSystem& fs, int fd) { return fs.Truncate(fd, 0); }),
       EINVAL},
      {"cut to a negative size",
       on_file("file", Access::kWrite,
               [](FileSystem& fs, int fd) { return fs.Truncate(fd, -1); }),
       EINVAL},
      {"seek before the start",
       on_file("file", Access::kRead,
               [](FileSystem& fs, int fd) { return fs.Seek(fd, -1); }),
       EINVAL},
      {"seek beyond the end",
       on_file("file", Access::kRead,
               [](FileSystem& fs, int fd) { return fs.Seek(fd, 100); }),
       0},
      {"check what was opened for writing as standard input",
       on_file("file", Access::kWrite,
               [](FileSystem& fs, int fd) { return fs.CheckReadable(fd); }),
       kNotOpenForReading},
      {"check what was opened for reading and writing",
       on_file("file", Access::kReadWrite,
               [](FileSystem& fs, int fd) { return fs.CheckReadable(fd); }),
       0},
      {"close twice",
       [](FileSystem& fs) {
         int fd = -1;
         if (const int error = fs.Open("file", Access::kRead, fd)) {
           return error;
         }
         fs.Close(fd);
         return fs.Close(fd);
       },
       EBADF},
      {"lock what another descriptor locked",
       [](FileSystem& fs) {
         return OnOpened(fs, ".", Access::kDirectory, [&](int first) {
           if (const int error = fs.LockExclusive(first)) return error;
           return OnOpened(fs, ".", Access::kDirectory, [&](int second) {
             return fs.LockExclusive(second);
           });
         });
       },
       EWOULDBLOCK},
      {"lock twice through one descriptor",
       [](FileSystem& fs) {
         return OnOpened(fs, "file", Access::kRead, [&](int fd) {
           if (const int error = fs.LockExclusive(fd)) return error;
           return fs.LockExclusive(fd);
         });
       },
       0},
      {"lock what was given back",
       [](FileSystem& fs) {
         const int first = OnOpened(fs, ".", Access::kDirectory, [&](int fd) {
           return fs.LockExclusive(fd);
         });
         if (first != 0) return first;
         return OnOpened(fs, ".", Access::kDirectory,
                         [&](int fd) { return fs.LockExclusive(fd); });
       },
       0},
      {"rename a missing file",
       [](FileSystem& fs) { return fs.Rename("missing", "x"); }, ENOENT},
      {"rename a file over a directory",
       [](FileSystem& fs) { return fs.Rename("file", "dir"); }, EISDIR},
      {"rename a directory over a file",
       [](FileSystem& fs) { return fs.Rename("dir", "file"); }, ENOTDIR},
      {"rename a directory over a full one",
       [](FileSystem& fs) { return fs.Rename("dir", "full"); }, ENOTEMPTY},
      {"rename a directory over an empty one",
       [](FileSystem& fs) { return fs.Rename("full", "dir"); }, 0},
      {"rename a directory into itself",
       [](FileSystem& fs) { return fs.Rename("dir", "dir/below"); }, EINVAL},
      {"rename a file onto itself",
       [](FileSystem& fs) { return fs.Rename("file", "file"); }, 0},
      {"rename into a missing directory",
       [](FileSystem& fs) { return fs.Rename("file", "missing/x"); }, ENOENT},
      {"rename a file to a directory's name",
       [](FileSystem& fs) { return fs.Rename("file", "new/"); }, ENOTDIR},
      {"rename the current directory",
       [](FileSystem& fs) { return fs.Rename(".", "x"); }, EBUSY},
      {"remove a missing file",
       [](FileSystem& fs) { return fs.Remove("missing"); }, ENOENT},
      {"remove a directory as a file",
       [](FileSystem& fs) { return fs.Remove("dir"); }, EISDIR},
      {"remove the current directory as a file",
       [](FileSystem& fs) { return fs.Remove("."); }, EISDIR},
      {"remove a file as a directory",
       [](FileSystem& fs) { return fs.Remove("file/"); }, ENOTDIR},
      {"remove a missing directory",
       [](FileSystem& fs) { return fs.RemoveDirectory("missing"); }, ENOENT},
      {"remove a file with rmdir",
       [](FileSystem& fs) { return fs.RemoveDirectory("file"); }, ENOTDIR},
      {"remove a full directory",
       [](FileSystem& fs) { return fs.RemoveDirectory("full"); }, ENOTEMPTY},
      {"remove the current directory by its dot",
       [](FileSystem& fs) { return fs.RemoveDirectory("."); }, EINVAL},
      {"make a directory over a file",
       [](FileSystem& fs) { return fs.MakePrivateDirectory("file"); }, EEXIST},
      {"make a directory over a directory",
       [](FileSystem& fs) { return fs.MakePrivateDirectory("dir"); }, EEXIST},
      {"make a directory below a missing one",
       [](FileSystem& fs) { return fs.MakePrivateDirectory("missing/x"); },
       ENOENT},
      {"make a directory below a file",
       [](FileSystem& fs) { return fs.MakePrivateDirectory("file/x"); },
       ENOTDIR},
      {"read a file as a link",
       [](FileSystem& fs) {
         std::string target;
         return fs.ReadLink("file", target);
       },
       EINVAL},
      {"read a directory as a link",
       [](FileSystem& fs) {
         std::string target;
         return fs.ReadLink("dir", target);
       },
       EINVAL},
      {"read a missing link",
       [](FileSystem& fs) {
         std::string target;
         return fs.ReadLink("missing", target);
       },
       ENOENT},
      {"identify a missing file",
       [](FileSystem& fs) {
         FileIdentity identity;
         return fs.Identify("missing", identity);
       },
       ENOENT},
      {"identify below a file",
       [](FileSystem& fs) {
         FileIdentity identity;
         return fs.Identify("file/x", identity);
       },
       ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();  // each case on the same start
    EXPECT_EQ(c.call(fs()), c.error);
    EXPECT_EQ(Content("file"), "abc");
  }
}

TEST_P(FileSystemContractTest, BytesAreWhereTheyWereWritten) {
  int fd = -1;
  ASSERT_EQ(fs().Open("file", Access::kReadWrite, fd), 0);
  EXPECT_EQ(ReadToEnd(fd), "abc");  // the content left alone
  std::size_t done = 0;
  ASSERT_EQ(fs().Seek(fd, 5), 0);
  ASSERT_EQ(fs().Write(fd, "xy", 2, done), 0);
  std::int64_t size = 0;
  ASSERT_EQ(fs().SeekToEnd(fd, size), 0);
  EXPECT_EQ(size, 7);
  ASSERT_EQ(fs().Seek(fd, 1), 0);
  ASSERT_EQ(fs().Write(fd, "B", 1, done), 0);
  EXPECT_EQ(ReadToEnd(fd), std::string("c\0\0xy", 5));
  ASSERT_EQ(fs().Truncate(fd, 2), 0);
  // A cut leaves the position where it was, at the end before it.
  ASSERT_EQ(fs().Write(fd, "!", 1, done), 0);
  ASSERT_EQ(fs().Close(fd), 0);
  EXPECT_EQ(Content("file"), std::string("aB\0\0\0\0\0!", 8));

  ASSERT_EQ(fs().Open("file", Access::kAppend, fd), 0);
  ASSERT_EQ(fs().Seek(fd, 0), 0);
  ASSERT_EQ(fs().Write(fd, "end", 3, done), 0);  // at the end all the same
  ASSERT_EQ(fs().Close(fd), 0);
  EXPECT_EQ(Content("file"), std::string("aB\0\0\0\0\0!end", 11));

  ASSERT_EQ(fs().Open("file", Access::kWrite, fd), 0);
  ASSERT_EQ(fs().Write(fd, "AB", 2, done), 0);  // over the start, no cut
  ASSERT_EQ(fs().Close(fd), 0);
  EXPECT_EQ(Content("file"), std::string("AB\0\0\0\0\0!end", 11));

  ASSERT_EQ(fs().Open("file", Access::kCreate, fd), 0);  // emptied
  ASSERT_EQ(fs().Close(fd), 0);
  EXPECT_EQ(Content("file"), "");
  FileIdentity identity;
  ASSERT_EQ(fs().Identify("file", identity), 0);
  EXPECT_EQ(identity.size, 0);
}

// Which file a name leads to is told by its key: the same through every
// descriptor and through renames, another for another file, and a file
// removed or replaced stays readable through a descriptor opened before.
TEST_P(FileSystemContractTest, AFileKeepsItsKeyAndItsDescriptors) {
  const FileKey key = KeyOf("file");
  EXPECT_EQ(key.kind, FileKind::kRegular);
  EXPECT_EQ(KeyOf("dir").kind, FileKind::kDirectory);
  EXPECT_NE(KeyOf("dir"), key);
  int fd = -1;
  ASSERT_EQ(fs().Open("file", Access::kRead, fd), 0);
  FileKey open_key;
  ASSERT_EQ(fs().IdentifyOpen(fd, open_key), 0);
  EXPECT_EQ(open_key, key);

  ASSERT_EQ(fs().Rename("file", "dir/moved"), 0);
  EXPECT_EQ(KeyOf("dir/moved"), key);
  FileIdentity identity;
  EXPECT_EQ(fs().Identify("file", identity), ENOENT);
  MakeFile("replacement", "new");
  ASSERT_EQ(fs().Rename("replacement", "dir/moved"), 0);
  EXPECT_NE(KeyOf("dir/moved"), key);
  EXPECT_EQ(Content("dir/moved"), "new");
  EXPECT_EQ(ReadToEnd(fd), "abc");  // the replaced file, whole

  ASSERT_EQ(fs().Remove("dir/moved"), 0);
  int again = -1;
  EXPECT_EQ(fs().Open("dir/moved", Access::kRead, again), ENOENT);
  ASSERT_EQ(fs().Seek(fd, 0), 0);
  EXPECT_EQ(ReadToEnd(fd), "abc");
  EXPECT_EQ(fs().Close(fd), 0);
}

// The tool compares a file's time with the standard library's file clock
// and shows it in seconds since 1970: the two must be one time.
TEST_P(FileSystemContractTest, TimesAreOnTheFileClock) {
  namespace chrono = std::chrono;
  const auto before = std::filesystem::file_time_type::clock::now();
  MakeFile("fresh", "x");
  FileIdentity identity;
  ASSERT_EQ(fs().Identify("fresh", identity), 0);
  const auto modified = std::filesystem::file_time_type(
      chrono::duration_cast<std::filesystem::file_time_type::duration>(
          chrono::nanoseconds(identity.modified_nanoseconds)));
  // Some file systems keep a coarser clock than the library's.
  EXPECT_LT(chrono::abs(modified - before), chrono::seconds(2));
  int fd = -1;
  ASSERT_EQ(fs().Open("fresh", Access::kRead, fd), 0);
  std::int64_t seconds = 0;
  ASSERT_EQ(fs().ModifiedTime(fd, seconds), 0);
  fs().Close(fd);
  EXPECT_EQ(seconds,
            chrono::duration_cast<chrono::seconds>(
                std::filesystem::file_time_type::clock::to_sys(modified)
                    .time_since_epoch())
                .count());
  const auto now_seconds = chrono::duration_cast<chrono::seconds>(
                               chrono::system_clock::now().time_since_epoch())
                               .count();
  EXPECT_LE(std::abs(identity.changed_seconds - now_seconds), 2);
}

TEST_P(FileSystemContractTest, CurrentDirectoryIsAbsolute) {
  std::string here;
  ASSERT_EQ(fs().CurrentDirectory(here), 0);
  EXPECT_EQ(KeyOf(here), KeyOf("."));
  EXPECT_EQ(KeyOf(here + "/full/inner"), KeyOf("full/inner"));
  EXPECT_EQ(KeyOf("full/../file"), KeyOf("file"));
  std::string temporary;
  ASSERT_EQ(fs().TemporaryDirectory(temporary), 0);
  EXPECT_EQ(KeyOf(temporary).kind, FileKind::kDirectory);
}

#ifdef _WIN32
const Kind kFileSystems[] = {Kind::kMemory};
#else
const Kind kFileSystems[] = {Kind::kMemory, Kind::kSystem};
#endif

INSTANTIATE_TEST_SUITE_P(EachFileSystem, FileSystemContractTest,
                         ::testing::ValuesIn(kFileSystems),
                         [](const ::testing::TestParamInfo<Kind>& param_info) {
                           return param_info.param == Kind::kMemory ? "Memory"
                                                                    : "System";
                         });

// What the tests of a run set up and look at without going through the
// calls a wrapper counts.
TEST(MemoryFileSystemTest, SetUpAndChecksOfATest) {
  MemoryFileSystem memory;
  memory.MakeDirectories("/a/b/c");
  memory.ChangeDirectory("/a/b");
  memory.WriteFile("c/log", "x");
  memory.WriteFile("/a/top", "y");
  EXPECT_EQ(memory.ReadFile("/a/b/c/log"), "x");
  EXPECT_EQ(memory.List("/a"), (std::vector<std::string>{"b", "top"}));
  EXPECT_TRUE(memory.Exists("../top"));
  EXPECT_FALSE(memory.Exists("top"));
  EXPECT_THROW(memory.ReadFile("top"), std::runtime_error);
  EXPECT_THROW(memory.WriteFile("/missing/file", ""), std::runtime_error);
  const auto day_ago =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  memory.SetModifiedTime("c/log", day_ago);
  EXPECT_EQ(memory.ModifiedTimeOf("/a/b/c/log"), day_ago);
  memory.SetTemporaryDirectory("/scratch/tmp");
  std::string temporary;
  ASSERT_EQ(memory.TemporaryDirectory(temporary), 0);
  EXPECT_EQ(temporary, "/scratch/tmp");
  EXPECT_TRUE(memory.Exists("/scratch/tmp"));
  EXPECT_EQ(memory.open_files(), 0u);
}

// A directory removed while it is the current one leaves no path to it, as
// on Linux.
TEST(MemoryFileSystemTest, ARemovedCurrentDirectoryHasNoPath) {
  MemoryFileSystem memory;
  memory.MakeDirectories("/gone");
  memory.ChangeDirectory("/gone");
  ASSERT_EQ(memory.RemoveDirectory("/gone"), 0);
  std::string here;
  EXPECT_EQ(memory.CurrentDirectory(here), ENOENT);
  int fd = -1;
  EXPECT_EQ(memory.Open("new", Access::kCreate, fd), ENOENT);
}

}  // namespace
}  // namespace durvo::testing
