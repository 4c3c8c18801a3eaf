#ifndef DURVO_DRIVER_PROGRAM_H_
#define DURVO_DRIVER_PROGRAM_H_

#include <span>
#include <string>

#include "console/tone.h"
#include "driver/call_state.h"
#include "driver/options.h"

namespace durvo {

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitUsageOrInput = 1;  // a start-up check or the table failed
constexpr int kExitUsage = 2;         // an option the tool does not know

// The whole run: start-up checks, index build, one pass per call, the
// total and the closing steps. `arguments` are the command-line arguments
// after the program name. Returns the exit status; a failing file
// operation ends the run at once with FileError::kExitCode.
int RunProgram(CallState& state, TonePlayer& tone_player,
               const Options& options);

// A run without options on `arguments`.
int RunProgram(CallState& state, TonePlayer& tone_player,
               std::span<const std::string> arguments);

}  // namespace durvo

#endif  // DURVO_DRIVER_PROGRAM_H_
