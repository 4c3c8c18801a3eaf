#ifndef DURVO_BASE_SHA256_H_
#define DURVO_BASE_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace durvo {

// SHA-256 (FIPS 180-4) over bytes given piece by piece: what a log's
// content is known by, so that a log given twice (packed and plain, or the
// same member of two archives) and a log an earlier run recorded are told
// by their bytes, whatever their names.
class Sha256 {
 public:
  Sha256() { Reset(); }

  void Reset();
  void Add(std::string_view bytes);
  // The digest of every byte added since the last Reset, as 64 lowercase
  // hexadecimal digits; the object is then Reset.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);

  std::array<std::uint32_t, 8> state_{};
  std::array<unsigned char, 64> pending_{};
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;  // in bytes
};

}  // namespace durvo

#endif  // DURVO_BASE_SHA256_H_
