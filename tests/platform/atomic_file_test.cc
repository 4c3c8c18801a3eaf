#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

namespace fs = std::filesystem;
using testing::FaultInjectingFileSystem;
using testing::ReadFile;
using testing::WriteFile;
using Call = FaultInjectingFileSystem::Call;

// A mark at the head, or one at the end, as a zip archive carries it.
bool HasMark(const FileEnds& ends) {
  return ends.head.starts_with("mark") || ends.tail.ends_with("end mark");
}

OutputTarget Located(const std::string& path) {
  OutputTarget target;
  // EXPECT because ASSERT returns without a value and cannot be used in a function that returns
  // one. After a failure the caller goes on with the target as it then stands.
  EXPECT_TRUE(LocateOutputTarget(FileSystem::Default(), path, target).ok());
  return target;
}

std::size_t EntriesIn(const fs::path& directory) {
  std::size_t count = 0;
  // Counts entries of every kind and name, so a leftover temporary file shows whatever it is
  // called.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) {
    ++count;
  }
  return count;
}

#ifndef _WIN32  // links need privileges there, and are taken as files
// A chain of links leads to its last file, and a dangling link to the name it points at, with
// nothing existing there.
TEST(AtomicFileTest, LinksAreFollowedToTheFileThatIsReplaced) {
  testing::TempDir dir;
  fs::create_directory("sub");
  WriteFile("sub/real.csv", "mark\n");
  fs::create_symlink("sub/real.csv", "first");
  fs::create_symlink("first", "second");
  fs::create_symlink("nowhere.csv", "dangling");
  fs::create_symlink("loop", "loop");
  struct Case {
    const char* path;
    const char* target;
    bool exists;
  };
  const Case cases[] = {
      {"plain.csv", "plain.csv", false},
      {"second", "sub/real.csv", true},
      {"dangling", "nowhere.csv", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const OutputTarget target = Located(c.path);
    EXPECT_EQ(target.path, c.target);
    EXPECT_EQ(target.existing.has_value(), c.exists);
  }
  // Located expects success, so the link to itself needs a direct call.
  OutputTarget target;
  EXPECT_EQ(LocateOutputTarget(FileSystem::Default(), "loop", target).error(),
            ELOOP);
}
#endif

TEST(AtomicFileTest, OnlyAbsentEmptyOrRecognisedFilesMayBeReplaced) {
  testing::TempDir dir;
  WriteFile("empty", "");
  WriteFile("ours", "mark and more");
  WriteFile("theirs", "a letter");
  WriteFile("short, ours at the end", "a letter and the end mark");
  // Longer than the head that is read: the end is read on its own.
  WriteFile("long, ours at the end", std::string(20'000, 'x') + "end mark");
  WriteFile("long, theirs", std::string(20'000, 'x') + "end");
  WriteFile("long, a mark inside", "x" + std::string(kHeadBytes, 'x') +
                                       "end mark" + std::string(300, 'x'));
  fs::create_directory("directory");
  struct Case {
    const char* path;
    int result;
  };
  const Case cases[] = {
      {"absent", 0},
      {"empty", 0},
      {"ours", 0},
      {"theirs", EEXIST},
      {"short, ours at the end", 0},
      {"long, ours at the end", 0},
      {"long, theirs", EEXIST},
      {"long, a mark inside", EEXIST},
      {"directory", kNotRegularFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(
        CheckReplaceable(FileSystem::Default(), Located(c.path), HasMark)
            .error(),
        c.result);
  }
}

TEST(AtomicFileTest, TheTargetChangesOnlyWithTheCommit) {
  testing::TempDir dir;
  WriteFile("out.txt", "earlier\n");
  {
    AtomicFile file(FileSystem::Default(), "out.txt");
    ASSERT_TRUE(file.Create(Located("out.txt")).ok());
    file.Write("new");
    file.EndLine();
    EXPECT_EQ(ReadFile("out.txt"), "earlier\n");
    EXPECT_EQ(EntriesIn("."), 2u);  // the target and the temporary file
    ASSERT_TRUE(file.Commit().ok());
  }
  // EndLine writes CR LF, and nothing of the earlier text remains.
  EXPECT_EQ(ReadFile("out.txt"), "new\r\n");
  EXPECT_EQ(EntriesIn("."), 1u);
}

TEST(AtomicFileTest, AFileNotCommittedGoesAgain) {
  testing::TempDir dir;
  WriteFile("out.txt", "earlier\n");
  {
    // Leaves its scope without Commit, so the destructor has to remove the temporary file.
    AtomicFile file(FileSystem::Default(), "out.txt");
    ASSERT_TRUE(file.Create(Located("out.txt")).ok());
    file.Write("half");
  }
  EXPECT_EQ(ReadFile("out.txt"), "earlier\n");
  EXPECT_EQ(EntriesIn("."), 1u);
}

// The temporary name is made of the target's and a count: a name taken
// (by anyone, a link too) is passed by; a name too long for the file
// system, where the target's fits, gives way to a short one.
TEST(AtomicFileTest, TakenAndTooLongNamesArePassedBy) {
  struct Case {
    const char* name;
    int error;
  };
  for (const Case& c :
       {Case{"taken", EEXIST}, Case{"too long", ENAMETOOLONG}}) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    FaultInjectingFileSystem file_system;
    // Only the first open under this name fails. Located uses the default file system and so adds
    // nothing to the opens counted below.
    file_system.FailNth(Call::kOpen, "out.txt.durvo2-tmp", 1, c.error);
    AtomicFile file(file_system, "out.txt");
    ASSERT_TRUE(file.Create(Located("out.txt")).ok());
    file.Write("whole");
    ASSERT_TRUE(file.Commit().ok());
    EXPECT_EQ(ReadFile("out.txt"), "whole");
    EXPECT_EQ(file_system.Count(Call::kOpen), 2);
    const std::vector<std::string> opened = file_system.FilesOf(Call::kOpen);
    // A taken name is followed by another that is recorded under the same text, so only the count
    // of two shows the retry. After a name too long the second open no longer carries the target's
    // name.
    EXPECT_EQ(opened.back(),
              c.error == EEXIST ? "out.txt.durvo2-tmp" : ".durvo2-tmp");
  }
}

// A name the file system takes must work, however long: the temporary
// name keeps only the start of it.
TEST(AtomicFileTest, TheLongestNameWorks) {
  testing::TempDir dir;
  // 251 + 4 = 255 characters, the usual limit for a name, so any suffix added to the whole of it
  // would not fit.
  const std::string longest = std::string(251, 'x') + ".csv";
  AtomicFile file(FileSystem::Default(), longest);
  ASSERT_TRUE(file.Create(Located(longest)).ok());
  file.Write("whole");
  ASSERT_TRUE(file.Commit().ok());
  EXPECT_EQ(ReadFile(longest), "whole");
}

TEST(AtomicFileTest, FailuresNameTheFileAsGiven) {
  testing::TempDir dir;
  FaultInjectingFileSystem file_system;
  file_system.FailNth(Call::kRename, "out.txt.durvo2-tmp", 1, EACCES);
  AtomicFile file(file_system, "shown/out.txt");
  ASSERT_TRUE(file.Create(Located("out.txt")).ok());
  const Status committed = file.Commit();
  EXPECT_EQ(committed.file(), "shown/out.txt");
  EXPECT_EQ(committed.error(), EACCES);
  file.Abandon();
  EXPECT_EQ(EntriesIn("."), 0u);
}

}  // namespace
}  // namespace durvo
