#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Every line ReadLine returns until AtEnd, and AtEnd before each read.
std::vector<std::string> ReadAll(const std::string& content) {
  TempDir dir;
  WriteFile("in.txt", content);
  TextFile file(FileSystem::Default(), "in.txt");
  file.OpenForReading();
  std::vector<std::string> lines;
  while (!file.AtEnd()) lines.emplace_back(file.ReadLine());
  file.Close();
  return lines;
}

TEST(TextFileTest, LineEnds) {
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
      {"0x1A ends the file", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
      {"0x1A at a line start", "a\r\n\x1A" "b\r\n", {"a"}},
      {"bytes kept", std::string("\x84\t \x01z\n", 6), {std::string("\x84\t \x01z", 5)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.content), c.lines) << c.name;
  }
}

// Line ends are searched several bytes at a time: every end must be found
// at every offset, next to bytes that differ from it in one bit only.
TEST(TextFileTest, LineEndsAtEveryOffset) {
  const std::string fillers[] = {"x", "\x8a", "\x8d", "\x9a", "\x0b", "\x1b",
                                 "\x09", "\x0c", "\x0e", "\x1e"};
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
      SCOPED_TRACE(::testing::Message() << "end " << int{end[0]} << " filler "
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
      EXPECT_EQ(ReadAll(line + "\x1A" "more\r\n"),
                std::vector<std::string>{line})
          << length << " filler " << int{static_cast<unsigned char>(filler[0])};
    }
  }
}

TEST(TextFileTest, LongLineYieldsFirst255AndSkipsRest) {
  std::string long_line(300, 'x');
  long_line[254] = 'y';
  long_line[255] = 'z';
  const auto lines = ReadAll(long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(254, 'x') + "y");
  EXPECT_EQ(lines[1], "next");
}

TEST(TextFileTest, LinesAcrossBlockBoundaries) {
  // CR LF pairs split across the read blocks must still count once.
  std::string content;
  std::vector<std::string> expected;
  for (int i = 0; content.size() < 300000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    content += line + "\r\n";
    expected.push_back(line.substr(0, 255));
  }
  EXPECT_EQ(ReadAll(content), expected);
}

TEST(TextFileTest, LineEndSplitByTheReadBlock) {
  // Files are read in 64 KiB blocks. Whatever byte of a CR LF, or of the
  // line before it, falls on the block's edge, the lines come out the same.
  for (std::size_t first = 65530; first <= 65540; ++first) {
    const std::string head(first - 4, 'h');
    const auto lines = ReadAll("abc\r" + head + "\r\nnext\r\x1A" "gone");
    ASSERT_EQ(lines.size(), 3u) << first;
    EXPECT_EQ(lines[0], "abc");
    EXPECT_EQ(lines[1], head.substr(0, 255)) << first;
    EXPECT_EQ(lines[2], "next") << first;
  }
}

// The scan keeps the line it read while it asks whether the file ends: the
// view must survive AtEnd, also when that reads the next block.
TEST(TextFileTest, LineOutlivesTheLookAhead) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    for (std::size_t length = 65530; length <= 65540; ++length) {
      SCOPED_TRACE(::testing::Message() << "line end of " << std::strlen(end)
                                        << " bytes, line " << length);
      TempDir dir;
      const std::string line = std::string(length - 100, 'a') +
                               std::string(100 - std::strlen(end), 'b');
      WriteFile("in.txt", std::string(99, 'x') + "\n" + line.substr(100) +
                              end + std::string(70000, 'z') + end);
      TextFile file(FileSystem::Default(), "in.txt");
      file.OpenForReading();
      file.ReadLine();
      const std::string_view read = file.ReadLine();
      EXPECT_FALSE(file.AtEnd());
      EXPECT_EQ(read, line.substr(100, 255));
    }
  }
}

TEST(TextFileTest, ReadAtEndGivesEmptyLine) {
  TempDir dir;
  WriteFile("in.txt", "only\r\n");
  TextFile file(FileSystem::Default(), "in.txt");
  file.OpenForReading();
  EXPECT_EQ(file.ReadLine(), "only");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadLine(), "");
}

TEST(TextFileTest, WritesCrLfAndNumbersAndAppends) {
  TempDir dir;
  TextFile file(FileSystem::Default(), "out.txt");
  file.CreateOrReplace();
  file.Write("Dauer");
  file.WriteNumber(125, 5, 0);
  file.EndLine();
  file.Close();
  file.OpenForAppending();
  file.Write("x");
  file.EndLine();
  file.Close();
  EXPECT_EQ(ReadFile("out.txt"), "Dauer  125\r\nx\r\n");

  file.CreateOrReplace();
  file.Close();
  EXPECT_EQ(ReadFile("out.txt"), "");
}

TEST(TextFileTest, OpenWithResultReportsInsteadOfThrowing) {
  TempDir dir;
  TextFile missing(FileSystem::Default(), "missing.txt");
  EXPECT_NE(missing.OpenForReadingWithResult(), 0);
  TextFile unbound(FileSystem::Default());
  EXPECT_NE(unbound.OpenForReadingWithResult(), 0);
  std::filesystem::create_directory("a-directory");
  TextFile directory(FileSystem::Default(), "a-directory");
  EXPECT_NE(directory.OpenForReadingWithResult(), 0);
  WriteFile("there.txt", "x");
  TextFile there(FileSystem::Default(), "there.txt");
  EXPECT_EQ(there.OpenForReadingWithResult(), 0);
}

TEST(TextFileTest, FailuresThrowFileErrorNamingThePath) {
  TempDir dir;
  TextFile missing(FileSystem::Default(), "missing.txt");
  try {
    missing.OpenForReading();
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "missing.txt");
    EXPECT_FALSE(error.reason().empty());
  }
  EXPECT_THROW(missing.OpenForAppending(), FileError);  // append needs the file

  TextFile full(FileSystem::Default(), "/dev/full");
  full.OpenForAppending();
  full.Write("lost");
  EXPECT_THROW(full.Close(), FileError);
  EXPECT_FALSE(full.is_open());

  TextFile closed(FileSystem::Default(), "x.txt");
  EXPECT_THROW(closed.ReadLine(), FileError);
  EXPECT_THROW(closed.Write("x"), FileError);
}

}  // namespace
}  // namespace durvo
