#ifndef DURVO_DRIVER_PROGRAM_H_
#define DURVO_DRIVER_PROGRAM_H_

#include "driver/options.h"

namespace durvo {

class Console;
class FileSystem;
class Messages;
class TonePlayer;

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitUsageOrInput = 1;  // a start-up check or the table failed
constexpr int kExitUsage = 2;  // a wrong option, or one file in two roles
constexpr int kExitFileFailed = 216;  // a file operation failed

// What a run works through: the files, the screen, the tune and standard
// error. A test hands in its own.
struct RunEnvironment {
  FileSystem& file_system;
  Console& console;
  TonePlayer& tone_player;
  Messages& errors;  // standard error
  // The descriptor the listing goes to, standard output, so that no file of
  // the run can be it; -1 where the listing goes to no descriptor.
  int listing_fd;
};

// The whole run: start-up checks, index build, one pass per call, the
// total and the closing steps. Returns the exit status; a failing file
// operation ends the run at once with kExitFileFailed.
int RunProgram(const RunEnvironment& environment, const Options& options);

// --tarife and --tarif-zeigen: the built-in tariffs on standard output.
int ShowTariffs(const Options& options);

}  // namespace durvo

#endif  // DURVO_DRIVER_PROGRAM_H_
