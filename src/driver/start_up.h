#ifndef DURVO_DRIVER_START_UP_H_
#define DURVO_DRIVER_START_UP_H_

namespace durvo {

struct Run;

// The start-up checks (a log given, durvo.cfg readable and complete, every
// log readable), then the CSV and the report are created. Returns false
// when a check failed and its messages have been shown; nothing of the
// report has been touched then.
bool StartUp(Run& run);

}  // namespace durvo

#endif  // DURVO_DRIVER_START_UP_H_
