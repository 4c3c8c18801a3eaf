#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

constexpr const char* kIndex = "delme.txt";

TEST(RunLockTest, OneRunPerDirectory) {
  testing::TempDir dir;
  {
    RunLock first(FileSystem::Default());
    ASSERT_TRUE(first.TryAcquire(kIndex).ok());
    RunLock second(FileSystem::Default());
    EXPECT_EQ(second.TryAcquire(kIndex).kind(), Status::Kind::kBusy);
  }
  // Given back with the first: the next run may start.
  RunLock next(FileSystem::Default());
  EXPECT_TRUE(next.TryAcquire(kIndex).ok());
}

// The lock must not hang on the index file's name: a run's index deleted,
// renamed or replaced would otherwise let a second run in.
TEST(RunLockTest, IndexDeletedDuringTheRunLetsNoSecondRunIn) {
  testing::TempDir dir;
  RunLock first(FileSystem::Default());
  ASSERT_TRUE(first.TryAcquire(kIndex).ok());
  FileHandle index(FileSystem::Default());
  // As the run keeps it.
  ASSERT_TRUE(index.Open(kIndex, FileSystem::Access::kReadWrite).ok());

  std::error_code error;
  std::filesystem::remove(kIndex, error);
#ifdef _WIN32
  // The lock lies on the index there, and the open index may not go.
  EXPECT_TRUE(error) << "Windows let the open index be deleted";
#else
  EXPECT_FALSE(error) << error.message();
#endif
  RunLock second(FileSystem::Default());
  EXPECT_EQ(second.TryAcquire(kIndex).kind(), Status::Kind::kBusy);
}

#ifndef _WIN32
// A directory that may not be read cannot be locked; a lock on delme.txt
// instead would be no lock, since `mv delme.txt` lets a second run in.
TEST(RunLockTest, DirectoryThatCannotBeLockedIsNoReasonToLockTheIndex) {
  testing::TempDir dir;
  testing::FaultInjectingFileSystem file_system;
  file_system.FailNth(testing::FaultInjectingFileSystem::Call::kOpen, ".", 1,
                      EACCES);
  RunLock lock(file_system);
  EXPECT_EQ(lock.TryAcquire(kIndex).error(), EACCES);
  EXPECT_EQ(file_system.Count(testing::FaultInjectingFileSystem::Call::kOpen),
            1)
      << "the index was opened in its place";
  EXPECT_FALSE(std::filesystem::exists(kIndex));
}
#endif

}  // namespace
}  // namespace durvo
