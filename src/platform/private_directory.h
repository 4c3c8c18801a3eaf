#ifndef DURVO_PLATFORM_PRIVATE_DIRECTORY_H_
#define DURVO_PLATFORM_PRIVATE_DIRECTORY_H_

#include <string>
#include <string_view>

#include "base/status.h"

namespace durvo {

class FileSystem;

// A directory of the run's own among the temporary files, for a library
// that opens its files by name (libxlsxwriter, SQLite): made new and for this user
// alone, so that nobody else can put a link where the library opens a
// file. The directory and the one file named in it go with the object, on
// every failure, and with a signal that ends the process.
class PrivateDirectory {
 public:
  explicit PrivateDirectory(FileSystem& file_system)
      : file_system_(file_system) {}
  ~PrivateDirectory() { Remove(); }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  // Makes the directory; `file_name` is the file the caller makes in it.
  Status Create(std::string_view file_name);
  const std::string& path() const { return path_; }
  const std::string& file_path() const { return file_path_; }

  // Removes the file, if made, and the directory, without a word: what is
  // left of a failure.
  void Remove();

 private:
  FileSystem& file_system_;
  std::string path_;
  std::string file_path_;
  bool created_ = false;
  int directory_slot_ = -1;  // in the registry of temporary files
  int file_slot_ = -1;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_PRIVATE_DIRECTORY_H_
