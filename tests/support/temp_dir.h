#ifndef DURVO_TESTS_SUPPORT_TEMP_DIR_H_
#define DURVO_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace durvo::testing {

// A fresh directory that is the current directory for the object's
// lifetime: the program works on bare file names in the current directory.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Whole-file helpers, byte for byte.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// Lines joined with CR LF, each one ended: how the program writes files.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_TEMP_DIR_H_
