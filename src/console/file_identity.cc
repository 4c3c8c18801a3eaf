/*
 * Turns a nonzero error number from system_file::Identify into a FileError for the path, so
 * callers need no check.
 */
#include "console/file_identity.h"

#include "console/file_error.h"
#include "console/system_file.h"

namespace durvo {

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  if (const int error = system_file::Identify(path, identity); error != 0) {
    throw FileError(path, error);
  }
  return identity;
}

}  // namespace durvo
