#include "platform/packed_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "support/fault_injecting_file_system.h"
#include "support/memory_file_system.h"

namespace durvo {
namespace {

using namespace std::string_view_literals;

// A packed file is known by its first bytes, never by its name; a log is
// text and begins with none of them.
TEST(LooksPackedTest, KnowsPackedFilesByTheirFirstBytes) {
  std::string tar(512, '\0');
  tar.replace(0, 7, "a.log\0\0"sv);
  tar.replace(257, 5, "ustar");
  struct Case {
    std::string_view what;
    std::string head;
    bool packed;
  };
  const Case cases[] = {
      {"gzip", std::string("\x1F\x8B\x08\x00", 4), true},
      {"bzip2", "BZh91AY&SY", true},
      {"xz",
       std::string("\xFD"
                   "7zXZ\0\0",
                   7),
       true},
      {"zip", "PK\x03\x04\x14\x00", true},
      {"empty zip", "PK\x05\x06", true},
      {"7z", "7z\xBC\xAF\x27\x1C", true},
      {"lzh", std::string("\x24\x5B-lh5-\x10\x00", 9), true},
      {"tar", tar, true},
      {"a log", "+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010\r\n", false},
      {"a log that starts with a blank line", "\r\n+ 02 Jan 09:15:00", false},
      {"empty", "", false},
      {"gzip's first byte alone", "\x1F", false},
      {"PK as a word", "PK is here\r\n", false},
      {"a dash in the third column", "ab-lxxx", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LooksPacked(c.head), c.packed) << c.what;
  }
}

// What cannot be unpacked is bad data, said with its reason; a read that
// fails is a failed call on the file, whatever the file holds.
TEST(CheckPackedWholeTest, DamageIsBadDataAndAFailedReadAFailedCall) {
  // A gzip file of one stored block of 2,000 bytes, far past the head,
  // whose checksum at the end is wrong.
  std::string gzip("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
  gzip += std::string("\x01\xD0\x07\x2F\xF8", 5);  // final, length, ~length
  gzip += std::string(2000, 'a');
  gzip += std::string("\x00\x00\x00\x00\xD0\x07\x00\x00", 8);  // CRC, size
  testing::MemoryFileSystem memory;
  memory.WriteFile("log.gz", gzip);
  for (const bool read_fails : {false, true}) {
    SCOPED_TRACE(read_fails ? "a read fails" : "damaged");
    testing::FaultInjectingFileSystem file_system(memory);
    // The first read is the head's.
    if (read_fails) {
      file_system.FailNth(testing::FaultInjectingFileSystem::Call::kRead,
                          "log.gz", 2, EIO);
    }
    FileHandle file(file_system);
    ASSERT_TRUE(file.Open("log.gz", FileSystem::Access::kRead).ok());
    std::string head;
    ASSERT_TRUE(ReadHead(file, head).ok());
    const Status checked = CheckPackedWhole(file, head);
    EXPECT_EQ(checked.file(), "log.gz");
    if (!ReadsPackedFiles()) {
      EXPECT_EQ(checked.kind(), Status::Kind::kBadData);
      EXPECT_EQ(checked.error(), kPackingNotBuiltIn);
    } else if (read_fails) {
      EXPECT_TRUE(file_system.injected());
      EXPECT_EQ(checked.kind(), Status::Kind::kIo);
      EXPECT_EQ(checked.error(), EIO);
    } else {
      EXPECT_EQ(checked.kind(), Status::Kind::kBadData);
      EXPECT_EQ(checked.error(), kDamagedPacking);
    }
  }
}

}  // namespace
}  // namespace durvo
