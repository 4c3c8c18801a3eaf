#include "driver/index_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "support/fault_injecting_file_system.h"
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

// The index is the first file the run makes: a directory that takes none
// is named as such, while any other failure of the open is one of the
// file system's.
TEST(IndexFileTest, ADirectoryThatTakesNoFileIsNotWritable) {
  struct Case {
    int error;
    Status::Kind kind;
  };
  for (const Case& c :
       {Case{EACCES, Status::Kind::kNotWritable},
        Case{EPERM, Status::Kind::kNotWritable},
        Case{EROFS, Status::Kind::kNotWritable}, Case{EIO, Status::Kind::kIo},
        Case{EMFILE, Status::Kind::kIo}}) {
    SCOPED_TRACE(c.error);
    testing::MemoryFileSystem memory;
    testing::FaultInjectingFileSystem file_system(memory);
    file_system.FailNth(testing::FaultInjectingFileSystem::Call::kOpen,
                        "delme.txt", 1, c.error);
    IndexFile index(file_system, "delme.txt");
    const Status opened = index.Open();
    EXPECT_EQ(opened.kind(), c.kind);
    EXPECT_EQ(opened.file(), "delme.txt");
    EXPECT_EQ(opened.error(), c.error);
  }
}

#ifndef _WIN32  // links need privileges there, and are taken as files
// Never written through a link: the file behind it is no scratch. (On the
// real disk: the memory file system has no links.)
TEST(IndexFileTest, ALinkIsRefused) {
  testing::TempDir dir;
  WriteFile("victim.txt", "wertvoll\n");
  std::filesystem::create_symlink("victim.txt", "delme.txt");
  IndexFile index(FileSystem::Default(), "delme.txt");
  const Status opened = index.Open();
  EXPECT_EQ(opened.kind(), Status::Kind::kRefused);
  EXPECT_NE(opened.message().find("ist ein symbolischer Link"),
            std::string::npos)
      << opened.message();
  EXPECT_EQ(ReadFile("victim.txt"), "wertvoll\n");
}
#endif

}  // namespace
}  // namespace durvo
