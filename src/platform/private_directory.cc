#include "platform/private_directory.h"

#include <atomic>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/process.h"

namespace durvo {
namespace {

// Names tried before giving up: each one taken means another process, or
// a run killed before it could clean up, used it.
constexpr int kNamesToTry = 100;

std::string DirectoryName() {
  static std::atomic<int> count{0};
  return "xlsx.durvo2-" + std::to_string(ProcessNumber()) + "-" +
         std::to_string(++count) + ".tmp";
}

}  // namespace

Status PrivateDirectory::Create(std::string_view file_name) {
  std::string parent;
  if (const int error = file_system_.TemporaryDirectory(parent); error != 0) {
    return Status::FileFailed("TMPDIR", error);
  }
  int error = EEXIST;
  for (int attempt = 0; attempt < kNamesToTry && error == EEXIST; ++attempt) {
    path_ = parent + PreferredSeparator() + DirectoryName();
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
  if (error != 0) return Status::FileFailed(path_, error);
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
