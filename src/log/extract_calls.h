#ifndef DURVO_LOG_EXTRACT_CALLS_H_
#define DURVO_LOG_EXTRACT_CALLS_H_

namespace durvo {

struct CallState;

// Scans the mailer log named by state.log_path and writes one four-line
// index record per connected dial-out into the index file "delme.txt".
void ExtractCalls(CallState& state);

}  // namespace durvo

#endif  // DURVO_LOG_EXTRACT_CALLS_H_
