#include <cstdio>
#include <iostream>
#include <string>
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
  if (const durvo::Status parsed = durvo::ParseOptions(arguments, options);
      !parsed.ok()) {
    durvo::Messages errors(std::cerr, /*utf8=*/false,
                           durvo::StandardErrorForm());
    errors.Line("durvo2: " + parsed.message());
    errors.Flush();
    return durvo::ExitStatus(parsed.kind(), durvo::Phase::kCommandLine);
  }
  durvo::FileSystem& file_system = durvo::FileSystem::Default();
  if (options.help) {
    std::string here = ".";
    file_system.CurrentDirectory(here);
    std::fputs(durvo::UsageText(here, durvo::StandardOutputForm()).c_str(),
               stdout);
    return durvo::kExitOk;
  }
  if (options.version) {
    std::printf("durvo2 %s\n", DURVO_VERSION);
    return durvo::kExitOk;
  }
  if (!options.zone_draft_code.empty()) {
    // Read as a run reads its logs: standard input closed at start is no
    // log, and a reader that goes away (`| head`) is no failure.
    durvo::PrepareProcess();
    return durvo::ShowZoneDraft(file_system, options);
  }
  if (options.list_tariffs || !options.shown_tariff.empty()) {
    return durvo::ShowTariffs(options);
  }
  durvo::PrepareProcess();
  // An output that goes to standard output has it to itself.
  durvo::ConsoleSetup console =
      durvo::OpenConsole(file_system, options.colour,
                         /*listing_shown=*/!options.OutputToStandardOutput());
  durvo::Messages errors(std::cerr, console.errors_show_utf8,
                         console.errors_form);
  return durvo::RunProgram({file_system, *console.console, *console.tone_player,
                            errors, kStandardOutput},
                           options);
}
