#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdio.h>

#include <cstdio>

#include "platform/process.h"

namespace durvo {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardError = 2;

bool g_standard_input_was_closed = false;

}  // namespace

// A process started without standard handles (detached, or from a service)
// has descriptors 0 to 2 on no handle: the listing's first write to
// descriptor 1 would fail and end the run with a file error. Putting "NUL"
// under the very descriptor matters; reopening the stdio stream would give
// it another descriptor and leave descriptor 1 dead. Windows has no SIGPIPE:
// a closed pipe is a failed write there already. Ctrl-C and the closing of
// the console window reach the console's control handler, which removes
// the temporary files.
void PrepareProcess() {
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    if (_get_osfhandle(fd) >= 0) continue;  // -1, or -2 for "no console"
    if (fd == kStandardInput) g_standard_input_was_closed = true;
    const int null_fd =
        _open("NUL", fd == kStandardInput ? _O_RDONLY : _O_WRONLY);
    if (null_fd < 0 || null_fd == fd) continue;
    _dup2(null_fd, fd);
    _close(null_fd);
  }
}

bool StandardInputWasClosed() { return g_standard_input_was_closed; }

long ProcessNumber() { return static_cast<long>(_getpid()); }

// The console's own attributes come back through its control handler.
void WriteOnSignal(std::string_view) {}

StandardErrorSilenced::StandardErrorSilenced() {
  std::fflush(stderr);
  saved_ = _dup(kStandardError);
  if (saved_ < 0) return;
  const int null_fd = _open("NUL", _O_WRONLY);
  if (null_fd < 0 || _dup2(null_fd, kStandardError) != 0) {
    if (null_fd >= 0) _close(null_fd);
    _close(saved_);
    saved_ = -1;
    return;
  }
  _close(null_fd);
}

StandardErrorSilenced::~StandardErrorSilenced() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  _dup2(saved_, kStandardError);
  _close(saved_);
}

// The control handler runs on a thread of its own and may find a file
// created but not yet kept; the window is a few instructions wide.
TerminatingSignalsHeld::TerminatingSignalsHeld() : previous_{} {}
TerminatingSignalsHeld::~TerminatingSignalsHeld() = default;

}  // namespace durvo
