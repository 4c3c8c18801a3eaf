#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/process.h"

namespace durvo {
namespace {

bool g_standard_input_was_closed = false;

// Set before the handlers are installed, or while the terminating signals
// are held; read by the handler alone.
char g_on_signal[16] = {};
volatile sig_atomic_t g_on_signal_size = 0;

// Every signal whose default action ends the process, but SIGKILL, which
// nothing can catch, and SIGPIPE and SIGXFSZ, which the tool turns into
// failed writes.
sigset_t TerminatingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {
           SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
           SIGBUS,    SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM,
           SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
           SIGSTKFLT,
#endif
#ifdef SIGIO
           SIGIO,
#endif
#ifdef SIGPWR
           SIGPWR,
#endif
       }) {
    sigaddset(&set, signal_number);
  }
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX;
       ++signal_number) {
    sigaddset(&set, signal_number);
  }
#endif
  return set;
}

extern "C" void EndOnSignal(int signal_number) {
  RemoveTemporaryFiles();
  if (g_on_signal_size > 0) {
    static_cast<void>(::write(STDOUT_FILENO, g_on_signal,
                              static_cast<std::size_t>(g_on_signal_size)));
  }
  // The default action, restored by SA_RESETHAND, once the handler returns.
  ::raise(signal_number);
}

void HandleTerminatingSignals() {
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  // One handler at a time: a second signal waits until the first is done.
  action.sa_mask = TerminatingSignals();
  const sigset_t signals = action.sa_mask;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (sigismember(&signals, signal_number) != 1) continue;
    struct sigaction previous {};
    if (::sigaction(signal_number, nullptr, &previous) != 0 ||
        (previous.sa_flags & SA_SIGINFO) != 0 ||
        previous.sa_handler != SIG_DFL) {
      continue;
    }
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void PrepareProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) {
      if (fd == STDIN_FILENO) g_standard_input_was_closed = true;
      const int null_fd =
          ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      // Another descriptor than fd: fd was taken meanwhile.
      if (null_fd >= 0 && null_fd != fd) ::close(null_fd);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) then fails the write with EFBIG, which
  // the run reports and survives with whole pieces, instead of killing it.
  ::signal(SIGXFSZ, SIG_IGN);
  HandleTerminatingSignals();
}

bool StandardInputWasClosed() { return g_standard_input_was_closed; }

long ProcessNumber() { return static_cast<long>(::getpid()); }

void WriteOnSignal(std::string_view bytes) {
  TerminatingSignalsHeld held;
  g_on_signal_size = 0;
  if (bytes.size() >= sizeof g_on_signal) return;
  std::memcpy(g_on_signal, bytes.data(), bytes.size());
  g_on_signal_size = static_cast<sig_atomic_t>(bytes.size());
}

namespace {

// dup2 made again when a signal interrupts it.
int MoveDescriptor(int from, int to) {
  int result = 0;
  do {
    result = ::dup2(from, to);
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

StandardErrorSilenced::StandardErrorSilenced() {
  std::fflush(stderr);
  // Above the standard descriptors, and closed in any program started.
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (saved_ < 0) return;
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0 || MoveDescriptor(null_fd, STDERR_FILENO) < 0) {
    if (null_fd >= 0) ::close(null_fd);
    ::close(saved_);
    saved_ = -1;
    return;
  }
  ::close(null_fd);
}

StandardErrorSilenced::~StandardErrorSilenced() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  MoveDescriptor(saved_, STDERR_FILENO);
  ::close(saved_);
}

TerminatingSignalsHeld::TerminatingSignalsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof previous_);
  const sigset_t signals = TerminatingSignals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &signals, &previous);
  std::memcpy(previous_, &previous, sizeof previous);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() {
  sigset_t previous;
  std::memcpy(&previous, previous_, sizeof previous);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace durvo
