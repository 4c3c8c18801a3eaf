#ifndef DURVO_BASE_RUN_ABORT_H_
#define DURVO_BASE_RUN_ABORT_H_

#include <stdexcept>

namespace durvo {

// A fault in the user's own files that makes the run pointless to go on
// with. The driver shows the message in light red, runs the closing steps
// and ends with exit status 1. The message is single-byte text, like every
// text of the program.
class RunAbort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace durvo

#endif  // DURVO_BASE_RUN_ABORT_H_
