#ifndef DURVO_DRIVER_PROGRAM_H_
#define DURVO_DRIVER_PROGRAM_H_

#include <cstdint>

#include "base/status.h"
#include "driver/options.h"

namespace durvo {

class Console;
class FileSystem;
class Messages;
class TonePlayer;

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitUsageOrInput = 1;  // the user's files do not allow the run
constexpr int kExitUsage = 2;         // a wrong command line, or a refusal
constexpr int kExitFileFailed = 216;  // a file operation failed

// What the run was doing when it failed, in its order.
enum class Phase : std::uint8_t {
  kCommandLine,  // the options, and the tariff files they name
  kOwnFiles,     // the run's files by their paths, the outputs' targets
  kLock,         // the lock of the run's directory
  kStartUp,      // the index, the checks of the user's files, the outputs
  kScan,         // the logs into the index
  kCharge,       // call by call
  kFinish,       // every output finished, the warnings, the closing steps
};

// The exit status of a run that ended with a failure of `kind` in `phase`:
// the one place where it is decided.
int ExitStatus(Status::Kind kind, Phase phase);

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
// total and the closing steps. Says what failed, and returns the exit
// status; a failing file operation ends the run at once.
int RunProgram(const RunEnvironment& environment, const Options& options);

// --tarife and --tarif-zeigen: the built-in tariffs on standard output.
int ShowTariffs(const Options& options);

// --zonen VORWAHL: a draft of durvo.cfg on standard output, its zones by
// distance from the own network, for the area codes the logs given dial or
// for every code. No run: nothing in the directory is touched.
int ShowZoneDraft(FileSystem& file_system, const Options& options);

}  // namespace durvo

#endif  // DURVO_DRIVER_PROGRAM_H_
