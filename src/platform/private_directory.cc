#include "platform/private_directory.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/process.h"

namespace durvo {

Status PrivateDirectory::Create(std::string_view file_name) {
  std::string parent;
  if (const int error = file_system_.TemporaryDirectory(parent); error != 0) {
    return Status::Io("TMPDIR", error);
  }
  int error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNamesToTry && error == EEXIST;
       ++attempt) {
    // Named for the kind of file it holds, for whoever finds it left over.
    path_ = parent + PreferredSeparator() +
            TemporaryName(file_name.substr(file_name.rfind('.') + 1));
    // Held until the directory and its file are kept for removal.
    TerminatingSignalsHeld held;
    error = file_system_.MakePrivateDirectory(path_);
    if (error == 0) {
      created_ = true;
      file_path_ = path_ + PreferredSeparator() + std::string(file_name);
      directory_slot_ = KeepTemporaryDirectory(path_);
      file_slot_ = KeepTemporaryFile(file_path_);
    }
  }
  if (error != 0) return Status::Io(path_, error);
  return Status::Ok();
}

void PrivateDirectory::Remove() {
  if (!created_) return;
  file_system_.Remove(file_path_);
  file_system_.RemoveDirectory(path_);
  ForgetTemporaryFile(file_slot_);
  ForgetTemporaryFile(directory_slot_);
  created_ = false;
  file_slot_ = directory_slot_ = -1;
}

}  // namespace durvo
