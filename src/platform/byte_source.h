#ifndef DURVO_PLATFORM_BYTE_SOURCE_H_
#define DURVO_PLATFORM_BYTE_SOURCE_H_

#include <cstddef>

#include "base/status.h"

namespace durvo {

// Bytes read in order from something other than a plain file: a member of
// an archive, unpacked as it is read.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `data`; `done` is 0 at the end.
  virtual Status Read(char* data, std::size_t size, std::size_t& done) = 0;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_BYTE_SOURCE_H_
