#ifndef DURVO_LOG_READ_CALL_RECORD_H_
#define DURVO_LOG_READ_CALL_RECORD_H_

namespace durvo {

struct CallState;

// Reads the next four-line index record from state.IndexFile into the
// call's fields.
void ReadCallRecord(CallState& state);

}  // namespace durvo

#endif  // DURVO_LOG_READ_CALL_RECORD_H_
