#include "platform/file_identity.h"

#include "platform/file_system.h"

namespace durvo {

Status IdentifyFile(FileSystem& file_system, const std::string& path,
                    FileIdentity& identity) {
  if (const int error = file_system.Identify(path, identity); error != 0) {
    return Status::Io(path, error);
  }
  return Status::Ok();
}

}  // namespace durvo
