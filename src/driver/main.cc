#include <string>
#include <vector>

#include "console/platform.h"
#include "driver/call_state.h"
#include "driver/program.h"

int main(int argc, char** argv) {
  durvo::Platform platform = durvo::OpenPlatform();
  durvo::CallState state(*platform.console);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  return durvo::RunProgram(state, *platform.tone_player, arguments);
}
