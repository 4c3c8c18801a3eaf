#include "driver/index_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Scratch between the scan and the calls: what an earlier run left goes
// first, the records come back four lines each, and the file is left empty.
TEST(IndexFileTest, EmptiedWrittenReadBackAndLeftEmpty) {
  testing::MemoryFileSystem memory;
  memory.WriteFile("delme.txt", "stale\r\nstale\r\nstale\r\nstale\r\n");
  IndexFile index(memory, "delme.txt");
  ASSERT_TRUE(index.Open().ok());
  ASSERT_TRUE(index.Empty().ok());
  ASSERT_TRUE(index.Add({"m1", "d1", "c1", "x1"}).ok());
  ASSERT_TRUE(index.Add({"m2", "d2", "c2", ""}).ok());
  ASSERT_TRUE(index.StartReading().ok());
  EXPECT_EQ(memory.ReadFile("delme.txt"),
            "m1\r\nd1\r\nc1\r\nx1\r\nm2\r\nd2\r\nc2\r\n\r\n");

  IndexRecord record;
  ASSERT_TRUE(index.ReadRecord(record));
  EXPECT_EQ(record.mailing, "m1");
  EXPECT_EQ(record.dialling, "d1");
  EXPECT_EQ(record.connected, "c1");
  EXPECT_EQ(record.closing, "x1");
  ASSERT_TRUE(index.ReadRecord(record));
  EXPECT_EQ(record.mailing, "m2");
  EXPECT_EQ(record.closing, "");
  EXPECT_FALSE(index.ReadRecord(record));
  EXPECT_TRUE(index.status().ok());

  ASSERT_TRUE(index.EmptyAndClose().ok());
  EXPECT_EQ(memory.ReadFile("delme.txt"), "");
  EXPECT_EQ(memory.open_files(), 0u);
}

#ifndef _WIN32  // links need privileges there, and are taken as files
// Never written through a link: the file behind it is no scratch. (On the
// real disk: the memory file system has no links.)
TEST(IndexFileTest, ALinkIsRefused) {
  testing::TempDir dir;
  WriteFile("victim.txt", "wertvoll\n");
  std::filesystem::create_symlink("victim.txt", "delme.txt");
  IndexFile index(FileSystem::Default(), "delme.txt");
  EXPECT_EQ(index.Open().error(), ELOOP);
  EXPECT_EQ(ReadFile("victim.txt"), "wertvoll\n");
}
#endif

}  // namespace
}  // namespace durvo
