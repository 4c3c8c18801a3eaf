#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Every line ReadLine returns until AtEnd, and AtEnd before each read.
std::vector<std::string> ReadAll(const std::string& content) {
  TempDir dir;
  WriteFile("in.txt", content);
  FileHandle file(FileSystem::Default());
  EXPECT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
  LineReader reader(file);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  EXPECT_TRUE(reader.status().ok());
  return lines;
}

TEST(LineReaderTest, LineEnds) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"no final end", "abc", {"abc"}},
      {"empty file", "", {}},
      {"0x1A ends the file",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"0x1A at a line start",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"bytes kept",
       std::string("\x84\t \x01z\n", 6),
       {std::string("\x84\t \x01z", 5)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.content), c.lines) << c.name;
  }
}

// Line ends are searched several bytes at a time: every end must be found
// at every offset, next to bytes that differ from it in one bit only.
TEST(LineReaderTest, LineEndsAtEveryOffset) {
  const std::string fillers[] = {"x",    "\x8a", "\x8d", "\x9a", "\x0b",
                                 "\x1b", "\x09", "\x0c", "\x0e", "\x1e"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    for (const std::string& filler : fillers) {
      std::string content;
      std::vector<std::string> lines;
      for (std::size_t length = 0; length < 40; ++length) {
        std::string line;
        while (line.size() < length) line += filler;
        line.resize(length);
        lines.push_back(line);
        content += line + end;
      }
      SCOPED_TRACE(::testing::Message()
                   << "end " << int{end[0]} << " filler "
                   << int{static_cast<unsigned char>(filler[0])});
      EXPECT_EQ(ReadAll(content), lines);
    }
  }
  // 0x1A ends the file wherever it stands.
  for (const std::string& filler : fillers) {
    for (std::size_t length = 1; length < 40; ++length) {
      std::string line;
      while (line.size() < length) line += filler;
      line.resize(length);
      EXPECT_EQ(ReadAll(line + "\x1A"
                               "more\r\n"),
                std::vector<std::string>{line})
          << length << " filler " << int{static_cast<unsigned char>(filler[0])};
    }
  }
}

TEST(LineReaderTest, LongLineYieldsFirst255AndSkipsRest) {
  std::string long_line(300, 'x');
  long_line[254] = 'y';
  long_line[255] = 'z';
  const auto lines = ReadAll(long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(254, 'x') + "y");
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReaderTest, LinesAcrossBlockBoundaries) {
  // CR LF pairs split across the read blocks must still count once.
  std::string content;
  std::vector<std::string> expected;
  for (int i = 0; content.size() < 300000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97),
                     static_cast<char>('a' + i % 26));
    content += line + "\r\n";
    expected.push_back(line.substr(0, 255));
  }
  EXPECT_EQ(ReadAll(content), expected);
}

TEST(LineReaderTest, LineEndSplitByTheReadBlock) {
  // Files are read in 64 KiB blocks. Whatever byte of a CR LF, or of the
  // line before it, falls on the block's edge, the lines come out the same.
  for (std::size_t first = 65530; first <= 65540; ++first) {
    const std::string head(first - 4, 'h');
    const auto lines = ReadAll("abc\r" + head +
                               "\r\nnext\r\x1A"
                               "gone");
    ASSERT_EQ(lines.size(), 3u) << first;
    EXPECT_EQ(lines[0], "abc");
    EXPECT_EQ(lines[1], head.substr(0, 255)) << first;
    EXPECT_EQ(lines[2], "next") << first;
  }
}

// Groups of lines, as the index is read: the same lines as one by one,
// every view of a group still whole once the group is read, wherever the
// group meets the end of a read block. Past the end, a group is filled
// with empty lines.
TEST(LineReaderTest, GroupsGiveTheLinesOneByOneGives) {
  std::vector<std::string> contents;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string content;
    for (int i = 0; content.size() < 200000; ++i) {
      content +=
          std::string(static_cast<std::size_t>(i * 7 % 131 + i % 3 * 150),
                      static_cast<char>('a' + i % 26)) +
          end;
    }
    contents.push_back(content);
  }
  // Every byte of a line end on the edge of the first block.
  for (std::size_t first = 65530; first <= 65540; ++first) {
    contents.push_back("abc\r" + std::string(first - 4, 'h') +
                       "\r\nnext\rlast\r\n");
  }
  contents.push_back(
      "a\r\nb\r\n\x1A"
      "c\r\n");
  contents.push_back("");
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    const std::vector<std::string> expected = ReadAll(content);
    for (std::size_t group : {std::size_t{1}, std::size_t{3}, std::size_t{4}}) {
      TempDir dir;
      WriteFile("in.txt", content);
      FileHandle file(FileSystem::Default());
      ASSERT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
      LineReader reader(file);
      std::vector<std::string> lines;
      while (!reader.AtEnd()) {
        std::vector<std::string_view> views(group);
        reader.ReadLines(views);
        lines.insert(lines.end(), views.begin(), views.end());
      }
      ASSERT_GE(lines.size(), expected.size());
      EXPECT_EQ(std::vector<std::string>(
                    lines.begin(),
                    lines.begin() + static_cast<long>(expected.size())),
                expected)
          << "groups of " << group;
      for (std::size_t i = expected.size(); i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], "");
      }
    }
  }
}

// The scan keeps the line it read while it asks whether the file ends: the
// view must survive AtEnd, also when that reads the next block.
TEST(LineReaderTest, LineOutlivesTheLookAhead) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    for (std::size_t length = 65530; length <= 65540; ++length) {
      SCOPED_TRACE(::testing::Message() << "line end of " << std::strlen(end)
                                        << " bytes, line " << length);
      TempDir dir;
      const std::string line = std::string(length - 100, 'a') +
                               std::string(100 - std::strlen(end), 'b');
      WriteFile("in.txt", std::string(99, 'x') + "\n" + line.substr(100) + end +
                              std::string(70000, 'z') + end);
      FileHandle file(FileSystem::Default());
      ASSERT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
      LineReader reader(file);
      reader.ReadLine();
      const std::string_view read = reader.ReadLine();
      EXPECT_FALSE(reader.AtEnd());
      EXPECT_EQ(read, line.substr(100, 255));
    }
  }
}

TEST(LineReaderTest, ReadAtEndGivesEmptyLine) {
  TempDir dir;
  WriteFile("in.txt", "only\r\n");
  FileHandle file(FileSystem::Default());
  ASSERT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
  LineReader reader(file);
  EXPECT_EQ(reader.ReadLine(), "only");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
}

// A read that fails ends the lines there, as the end of the file would;
// the failure names the file, for the one question after the last line.
TEST(LineReaderTest, AFailedReadEndsTheLinesAndSaysWhy) {
  TempDir dir;
  WriteFile("in.txt", std::string(70000, 'a') + "\r\nnever read\r\n");
  testing::FaultInjectingFileSystem file_system;
  file_system.FailNth(testing::FaultInjectingFileSystem::Call::kRead, "in.txt",
                      2, EIO);
  FileHandle file(file_system);
  ASSERT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
  LineReader reader(file);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  EXPECT_EQ(lines, std::vector<std::string>{std::string(255, 'a')});
  EXPECT_EQ(reader.status().kind(), Status::Kind::kIo);
  EXPECT_EQ(reader.status().file(), "in.txt");
  EXPECT_EQ(reader.status().error(), EIO);
}

TEST(LineReaderTest, RewindReadsFromTheStartAgain) {
  TempDir dir;
  WriteFile("in.txt", "first\r\nsecond\r\n");
  FileHandle file(FileSystem::Default());
  ASSERT_TRUE(file.Open("in.txt", FileSystem::Access::kRead).ok());
  LineReader reader(file);
  while (!reader.AtEnd()) reader.ReadLine();
  ASSERT_TRUE(reader.Rewind().ok());
  EXPECT_EQ(reader.ReadLine(), "first");
}

// Opening tells what cannot be read before a byte is read, naming the
// file as given.
TEST(FileHandleTest, OpeningForReadingRefusesWhatCannotBeRead) {
  TempDir dir;
  std::filesystem::create_directory("a-directory");
  WriteFile("there.txt", "x");
  struct Case {
    const char* path;
    FileSystem::Access access;
    int error;
  };
  const Case cases[] = {
      {"missing.txt", FileSystem::Access::kRead, ENOENT},
      {"", FileSystem::Access::kRead, ENOENT},
      {"a-directory", FileSystem::Access::kRead, EISDIR},
      {"a-directory", FileSystem::Access::kReadRegular, EISDIR},
      {"/dev/null", FileSystem::Access::kReadRegular, kNotRegularFile},
      {"there.txt", FileSystem::Access::kRead, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileHandle file(FileSystem::Default());
    const Status opened = file.Open(c.path, c.access);
    EXPECT_EQ(opened.error(), c.error);
    if (c.error != 0) {
      EXPECT_EQ(opened.file(), c.path);
      EXPECT_FALSE(file.is_open());
    }
  }
}

}  // namespace
}  // namespace durvo
