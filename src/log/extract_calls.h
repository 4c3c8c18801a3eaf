#ifndef DURVO_LOG_EXTRACT_CALLS_H_
#define DURVO_LOG_EXTRACT_CALLS_H_

namespace durvo {

struct CallState;

// Scans the mailer log, which state.LogFile holds open for reading, to its
// end and closes it; writes one four-line index record per connected
// dial-out into the index file.
void ExtractCalls(CallState& state);

}  // namespace durvo

#endif  // DURVO_LOG_EXTRACT_CALLS_H_
