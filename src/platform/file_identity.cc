#include "platform/file_identity.h"

#include "platform/file_error.h"
#include "platform/file_system.h"

namespace durvo {

FileIdentity IdentifyFile(FileSystem& file_system, const std::string& path) {
  FileIdentity identity;
  if (const int error = RetryOnInterrupt(
          [&] { return file_system.Identify(path, identity); });
      error != 0) {
    throw FileError(path, error);
  }
  return identity;
}

}  // namespace durvo
