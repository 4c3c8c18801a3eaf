#ifndef DURVO_PLATFORM_COUNTING_SOURCE_H_
#define DURVO_PLATFORM_COUNTING_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/sha256.h"
#include "base/status.h"
#include "platform/byte_source.h"
#include "platform/file_handle.h"

namespace durvo {

// An open file's bytes from where its descriptor stands, as a source: a
// plain log read as the members of a packed one are.
class FileSource : public ByteSource {
 public:
  // The handle must outlive the source.
  explicit FileSource(const FileHandle& file) : file_(file) {}
  Status Read(char* data, std::size_t size, std::size_t& done) override;

 private:
  const FileHandle& file_;
};

// Hands on the bytes of another source as they are read, and counts them:
// a log's content is known by its size, and, where asked, by its SHA-256,
// without a second reading. The count costs a call per block read.
class CountingSource : public ByteSource {
 public:
  // `source` must outlive this one.
  CountingSource(ByteSource& source, bool digest);

  // Bytes of the same content read before this source began (a log's head,
  // read to tell whether it is packed): counted as if read here.
  void CountBefore(std::string_view bytes);
  Status Read(char* data, std::size_t size, std::size_t& done) override;
  // Reads on to the end what a reader left (one that stopped at a 0x1A),
  // so that the size and the digest are those of the whole content.
  Status ReadToEnd();

  std::uint64_t size() const { return size_; }
  // The SHA-256 of every byte counted, once the end has been read; empty
  // where no digest was asked for.
  std::string HexDigest();

 private:
  ByteSource& source_;
  std::optional<Sha256> sha256_;
  std::uint64_t size_ = 0;
  bool ended_ = false;  // a read found the end
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_COUNTING_SOURCE_H_
