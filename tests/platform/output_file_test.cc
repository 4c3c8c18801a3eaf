#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_handle.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::FaultInjectingFileSystem;
using testing::ReadFile;
using testing::TempDir;
using Call = FaultInjectingFileSystem::Call;

TEST(OutputFileTest, PiecesGoOutAtTheirCommitAndAfterAnEmpty) {
  TempDir dir;
  FileHandle file(FileSystem::Default());
  ASSERT_TRUE(file.Open("out.txt", FileSystem::Access::kCreate).ok());
  OutputFile out(file);
  out.Write("Dauer  125");
  out.EndLine();
  EXPECT_EQ(ReadFile("out.txt"), "");  // not before the commit
  ASSERT_TRUE(out.Commit().ok());
  EXPECT_EQ(ReadFile("out.txt"), "Dauer  125\r\n");
  EXPECT_EQ(out.written(), 12);

  ASSERT_TRUE(out.Empty().ok());
  out.Write("x");
  ASSERT_TRUE(out.Commit().ok());
  EXPECT_EQ(ReadFile("out.txt"), "x");
}

// A disk that takes part of a piece: the part is cut off again, and the
// failure names the file. Where the cut fails too, the failure says from
// which byte on the file is damaged.
TEST(OutputFileTest, APieceTakenInPartIsCutOffAgain) {
  for (const bool cut_fails : {false, true}) {
    SCOPED_TRACE(cut_fails ? "the cut fails" : "the cut works");
    TempDir dir;
    FaultInjectingFileSystem file_system;
    file_system.FillDiskAfter(7);
    if (cut_fails) file_system.FailNth(Call::kTruncate, "out.txt", 1, EIO);
    FileHandle file(file_system);
    ASSERT_TRUE(file.Open("out.txt", FileSystem::Access::kCreate).ok());
    OutputFile out(file);
    out.Write("first");
    ASSERT_TRUE(out.Commit().ok());
    out.Write("second");
    const Status failed = out.Commit();
    EXPECT_EQ(failed.kind(), Status::Kind::kIo);
    EXPECT_EQ(failed.file(), "out.txt");
    EXPECT_EQ(failed.error(), ENOSPC);
    EXPECT_EQ(failed.whole_bytes(),
              cut_fails ? std::optional<std::int64_t>(5) : std::nullopt);
    EXPECT_EQ(ReadFile("out.txt"), cut_fails ? "firstse" : "first");
    // Nothing more is written, and every commit says so.
    out.Write("third");
    EXPECT_EQ(out.Commit().error(), ENOSPC);
  }
}

}  // namespace
}  // namespace durvo
