#include "platform/counting_source.h"

#include <memory>

namespace durvo {
namespace {

// What the rest of a content is read by, where a reader left it.
constexpr std::size_t kRestBlockSize = 1 << 16;

}  // namespace

Status FileSource::Read(char* data, std::size_t size, std::size_t& done) {
  if (const int error = file_.file_system().Read(file_.fd(), data, size, done);
      error != 0) {
    return Status::Io(file_.path(), error);
  }
  return Status::Ok();
}

CountingSource::CountingSource(ByteSource& source, bool digest)
    : source_(source) {
  if (digest) sha256_.emplace();
}

void CountingSource::CountBefore(std::string_view bytes) {
  size_ += bytes.size();
  if (sha256_) sha256_->Add(bytes);
}

Status CountingSource::Read(char* data, std::size_t size, std::size_t& done) {
  done = 0;
  DURVO_RETURN_IF_ERROR(source_.Read(data, size, done));
  if (done == 0 && size > 0) ended_ = true;
  CountBefore(std::string_view(data, done));
  return Status::Ok();
}

Status CountingSource::ReadToEnd() {
  if (ended_) return Status::Ok();
  std::unique_ptr<char[]> block(new char[kRestBlockSize]);
  std::size_t done = 0;
  do {
    DURVO_RETURN_IF_ERROR(Read(block.get(), kRestBlockSize, done));
  } while (done > 0);
  return Status::Ok();
}

std::string CountingSource::HexDigest() {
  if (!sha256_) return {};
  return sha256_->HexDigest();
}

}  // namespace durvo
