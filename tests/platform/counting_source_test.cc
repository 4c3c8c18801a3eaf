// The source a log's scan reads through: every byte handed on counted,
// digested where asked, whatever the reader took of it.
#include "platform/counting_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "base/sha256.h"
#include "platform/line_reader.h"

namespace durvo {
namespace {

// Bytes from memory, at most `piece` a read, as an archive's member hands
// them out; fails with EIO after `fail_after` bytes where that is given.
class MemorySource : public ByteSource {
 public:
  MemorySource(std::string bytes, std::size_t piece,
               std::size_t fail_after = std::string::npos)
      : bytes_(std::move(bytes)), piece_(piece), fail_after_(fail_after) {}
  Status Read(char* data, std::size_t size, std::size_t& done) override {
    if (at_ >= fail_after_) return Status::Io("m.log", EIO);
    done = std::min({size, piece_, bytes_.size() - at_});
    std::memcpy(data, bytes_.data() + at_, done);
    at_ += done;
    return Status::Ok();
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t fail_after_;
  std::size_t at_ = 0;
};

std::string DigestOf(std::string_view bytes) {
  Sha256 sha256;
  sha256.Add(bytes);
  return sha256.HexDigest();
}

// Lines of a log, `size` bytes in all; with a 0x1A at `mark` where that
// lies inside, after which a reader reads nothing.
std::string LogBytes(std::size_t size, std::size_t mark = std::string::npos) {
  std::string bytes;
  while (bytes.size() < size) {
    bytes += "+ 02 Jan 09:15:0" + std::to_string(bytes.size() % 10) +
             " XEN  Mailing to 2:2426/1010\r\n";
  }
  bytes.resize(size);
  if (mark < size) bytes[mark] = LineReader::kEndOfFileMark;
  return bytes;
}

// Read line by line to the end, then on to the end of the source: the size
// and the digest are those of every byte, in pieces of any size, past a
// 0x1A in an early block too, with the head read before counted in.
TEST(CountingSourceTest, CountsAndDigestsEveryByteOfTheContent) {
  constexpr std::size_t kBlock = LineReader::kBlockSize;
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t mark;  // where a 0x1A stands, or npos
    std::size_t piece;
    std::size_t head;  // bytes read before the source began
  };
  const Case cases[] = {
      {"empty", 0, std::string::npos, 4096, 0},
      {"one byte", 1, std::string::npos, 4096, 0},
      {"a block", kBlock, std::string::npos, kBlock, 0},
      {"a block and one byte", kBlock + 1, std::string::npos, kBlock, 0},
      {"blocks in small pieces", 3 * kBlock + 17, std::string::npos, 1000, 0},
      {"a head of 512 bytes", 200'000, std::string::npos, kBlock, 512},
      {"a head that is all of it", 300, std::string::npos, kBlock, 300},
      {"a 0x1A in the first block", 5 * kBlock, 1000, kBlock, 0},
      {"a 0x1A as the last byte", kBlock + 99, kBlock + 98, kBlock, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = LogBytes(c.size, c.mark);
    for (const bool digest : {false, true}) {
      MemorySource memory(bytes.substr(c.head), c.piece);
      CountingSource counted(memory, digest);
      counted.CountBefore(std::string_view(bytes).substr(0, c.head));
      LineReader lines(counted);
      lines.Preload(std::string_view(bytes).substr(0, c.head));
      while (!lines.AtEnd()) lines.ReadLine();
      ASSERT_TRUE(lines.status().ok());
      ASSERT_TRUE(counted.ReadToEnd().ok());
      EXPECT_EQ(counted.size(), c.size);
      EXPECT_EQ(counted.HexDigest(), digest ? DigestOf(bytes) : "");
    }
  }
}

// A source that fails passes its failure on, to the reader and to the
// reading on to the end.
TEST(CountingSourceTest, AFailedReadIsPassedOn) {
  const std::string bytes = LogBytes(200'000, 1000);
  MemorySource memory(bytes, 4096, 70'000);
  CountingSource counted(memory, true);
  LineReader lines(counted);
  while (!lines.AtEnd()) lines.ReadLine();
  ASSERT_TRUE(lines.status().ok());  // the 0x1A ended the lines first
  const Status rest = counted.ReadToEnd();
  EXPECT_EQ(rest.kind(), Status::Kind::kIo);
  EXPECT_EQ(rest.file(), "m.log");
  EXPECT_EQ(rest.error(), EIO);
}

}  // namespace
}  // namespace durvo
