#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "console/messages.h"
#include "console/open_console.h"
#include "driver/options.h"
#include "driver/program.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace {

// Descriptor 1 on every system the tool runs on.
constexpr int kStandardOutput = 1;

}  // namespace

// Help, version and a wrong option are answered before anything of the run
// happens: no screen cleared, no tune, no file touched, no wait.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  durvo::Options options;
  if (const auto error = durvo::ParseOptions(arguments, options)) {
    // The message quotes the argument, which may hold anything.
    std::fprintf(stderr, "%s\n", durvo::Printable(*error).c_str());
    return durvo::kExitUsage;
  }
  if (options.help) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    std::fputs(durvo::UsageText(error ? "." : here.string()).c_str(), stdout);
    return durvo::kExitOk;
  }
  if (options.version) {
    std::printf("durvo2 %s\n", DURVO_VERSION);
    return durvo::kExitOk;
  }
  durvo::PrepareProcess();
  durvo::FileSystem& file_system = durvo::FileSystem::Default();
  durvo::ConsoleSetup console = durvo::OpenConsole(file_system, options.colour);
  durvo::Messages errors(std::cerr, console.errors_show_utf8);
  return durvo::RunProgram({file_system, *console.console, *console.tone_player,
                            errors, kStandardOutput},
                           options);
}
