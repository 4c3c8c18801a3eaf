#ifndef DURVO_PLATFORM_PROCESS_H_
#define DURVO_PLATFORM_PROCESS_H_

#include <string>

namespace durvo {

// Readies the process before anything else is opened: standard input,
// output and error that were closed at start are put on the null device, so
// that no file of the run can take their descriptors and get the listing
// written into it; and a reader that goes away (`durvo2 log | head`) gives
// a failed write that the run sees, instead of a signal that kills it
// half-way. A file-size limit likewise gives a failed write (EFBIG).
void PrepareProcess();

// A file that a signal ending the process must not leave behind: a page
// written under a temporary name. One at a time; an empty path forgets it.
void RemoveIfInterrupted(const std::string& path);

// Removes that file; for the handlers of the signals that end the process,
// so it does nothing a signal handler may not do.
void RemoveInterruptedFile();

}  // namespace durvo

#endif  // DURVO_PLATFORM_PROCESS_H_
