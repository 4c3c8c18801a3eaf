#ifndef DURVO_DRIVER_START_UP_H_
#define DURVO_DRIVER_START_UP_H_

#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace durvo {

struct Run;

enum class StartUpResult {
  kReady,
  // A check failed and its messages have been shown: the closing steps
  // follow, and exit status 1. Nothing of the report has been touched.
  kStopped,
  // Two of the run's files are one, or an output may not be replaced: the
  // run ends at once with exit status 2, no file of it changed.
  kRefused,
};

// The start-up checks (a log given, durvo.cfg readable and complete, every
// log readable), then the report, the page and the CSV are made ready, each
// compared with every other file of the run before anything is written.
// Throws FileError when a file cannot be opened or made.
StartUpResult StartUp(Run& run);

// Looks once more at where an output lands, found before as `target`: a
// file may have come, or been put, there since. `follow_path`: from the
// path as given, its links followed anew (before the temporary file is
// made); otherwise the file the output is about to replace (before the
// rename). That file may be replaced when it is absent, or the file seen
// before, or empty or recognised by `ours`; and it must be no other file
// of the run. Returns false, with the message shown, when it may not.
// Throws FileError when the path cannot be followed.
bool RecheckTarget(Run& run, std::string_view role, const std::string& path,
                   OutputTarget& target, Recognises ours, bool follow_path);

}  // namespace durvo

#endif  // DURVO_DRIVER_START_UP_H_
