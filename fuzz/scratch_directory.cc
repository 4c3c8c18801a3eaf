#include "scratch_directory.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check.h"
#include "support/temp_dir.h"

namespace durvo::fuzz {
namespace {

namespace fs = std::filesystem;

struct Scratch {
  Scratch() { Enter(start); }

  static void Enter(const fs::path& path) {
    std::error_code error;
    fs::current_path(path, error);
    if (error) Fail("cannot change into " + path.string(), error.message());
  }

  const fs::path start = fs::current_path();
  const testing::TempDir dir;  // becomes the current directory
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

constexpr std::string_view kArtifactFlags[] = {"-artifact_prefix=",
                                               "-exact_artifact_path="};

}  // namespace

InScratchDirectory::InScratchDirectory() {
  Scratch::Enter(TheScratch().dir.path());
}

InScratchDirectory::~InScratchDirectory() {
  Scratch::Enter(TheScratch().start);
}

void AnchorArtifactPaths(int* argc, char*** argv) {
  // libFuzzer keeps pointers into the argument vector: both live on.
  static std::vector<std::string> texts;
  static std::vector<char*> args;
  const std::string start = fs::current_path().string() + "/";
  bool given = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    for (std::string_view flag : kArtifactFlags) {
      if (arg.starts_with(flag)) {
        given = true;
        if (arg.size() == flag.size() || arg[flag.size()] != '/') {
          arg.insert(flag.size(), start);
        }
      }
    }
    texts.push_back(std::move(arg));
  }
  if (!given) texts.push_back(std::string(kArtifactFlags[0]) + start);
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = args.data();
}

}  // namespace durvo::fuzz

// Every target works in a scratch directory, so every target links this
// file, and with it the one start-up hook they share.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  durvo::fuzz::AnchorArtifactPaths(argc, argv);
  return 0;
}
