#include "platform/packed_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

}  // namespace
}  // namespace durvo
