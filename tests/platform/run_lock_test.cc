#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

constexpr const char* kIndex = "delme.txt";

TEST(RunLockTest, OneRunPerDirectory) {
  testing::TempDir dir;
  {
    RunLock first(FileSystem::Default());
    ASSERT_TRUE(first.TryAcquire(kIndex));
    RunLock second(FileSystem::Default());
    EXPECT_FALSE(second.TryAcquire(kIndex));
  }
  // Given back with the first: the next run may start.
  RunLock next(FileSystem::Default());
  EXPECT_TRUE(next.TryAcquire(kIndex));
}

// The lock must not hang on the index file's name: a run's index deleted,
// renamed or replaced would otherwise let a second run in.
TEST(RunLockTest, IndexDeletedDuringTheRunLetsNoSecondRunIn) {
  testing::TempDir dir;
  RunLock first(FileSystem::Default());
  ASSERT_TRUE(first.TryAcquire(kIndex));
  TextFile index(FileSystem::Default(), kIndex);
  index.OpenForReadingAndWriting();  // as the run keeps it

  std::error_code error;
  std::filesystem::remove(kIndex, error);
#ifdef _WIN32
  // The lock lies on the index there, and the open index may not go.
  EXPECT_TRUE(error) << "Windows let the open index be deleted";
#else
  EXPECT_FALSE(error) << error.message();
#endif
  RunLock second(FileSystem::Default());
  EXPECT_FALSE(second.TryAcquire(kIndex));
}

}  // namespace
}  // namespace durvo
