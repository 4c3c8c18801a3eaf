#ifndef DURVO_PLATFORM_PROCESS_H_
#define DURVO_PLATFORM_PROCESS_H_

namespace durvo {

// Readies the process before anything else is opened: standard input,
// output and error that were closed at start are put on the null device, so
// that no file of the run can take their descriptors and get the listing
// written into it; and a reader that goes away (`durvo2 log | head`) gives
// a failed write that the run sees, instead of a signal that kills it
// half-way. A file-size limit likewise gives a failed write (EFBIG).
void PrepareProcess();

}  // namespace durvo

#endif  // DURVO_PLATFORM_PROCESS_H_
