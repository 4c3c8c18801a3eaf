#ifndef DURVO_PLATFORM_PROCESS_H_
#define DURVO_PLATFORM_PROCESS_H_

#include <string>
#include <string_view>

namespace durvo {

// Readies the process before anything else is opened: standard input,
// output and error that were closed at start are put on the null device, so
// that no file of the run can take their descriptors and get the listing
// written into it; and a reader that goes away (`durvo2 log | head`) gives
// a failed write that the run sees, instead of a signal that kills it
// half-way. A file-size limit likewise gives a failed write (EFBIG).
//
// Every other signal that ends a process by default (Ctrl-C, a kill, a
// timer nobody asked for) first removes the run's temporary files and gives
// a terminal its colours back, then ends the process as that signal would,
// as shells expect. A signal ignored, or handled, by whoever started the
// tool stays so.
void PrepareProcess();

// Whether standard input was closed when the process started: it reads
// from the null device since, and is no log to read.
bool StandardInputWasClosed();

// The process's own number, for file names no other running process picks.
long ProcessNumber();

// Bytes written to standard output when a signal ends the process: what
// gives a terminal its own colours back. At most 15 bytes; empty: none.
void WriteOnSignal(std::string_view bytes);

// "STEM.durvo2-4711-3.tmp": a name for a temporary file or directory of the
// run's own, which no other running process picks. A name that is taken
// all the same (a run killed before it could clean up) is followed by the
// next; so many in a row mean something is wrong.
std::string TemporaryName(std::string_view stem);
constexpr int kTemporaryNamesToTry = 100;

// Files written under a temporary name until they are whole. A signal that
// ends the process removes them; so does the run itself on every failure,
// through the objects that own them. This registry is the one place the
// signal handlers read. Room for every output's files (six at most) and a
// few packed logs read once only (two each: a copy and its directory).
constexpr int kMaxTemporaryFiles = 16;

// Keeps `path` for removal; returns its slot, or -1 when it cannot be kept
// (all slots taken, or a path too long to keep without allocating).
int KeepTemporaryFile(const std::string& path);
// The same for a directory of the run's own, removed after the files,
// so that it is empty by then.
int KeepTemporaryDirectory(const std::string& path);
void ForgetTemporaryFile(int slot);
// Removes every kept file and directory, doing nothing a signal handler
// may not do.
void RemoveTemporaryFiles();

// Holds back the signals that end the process while it lives: a file
// created and kept under it cannot be left behind by a signal that lands
// between its creation and its keeping. A signal that arrives meanwhile is
// handled as the object goes.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld();
  ~TerminatingSignalsHeld();
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

 private:
  unsigned char previous_[128];  // the signal mask before, as bytes
};

// Standard error on the null device while it lives, for a library that
// prints its own complaints there (libxlsxwriter, in English, with raw
// paths in them) and says the same by its results, which the run reports
// in its own words. Nothing of the tool's goes to standard error
// meanwhile. Where standard error cannot be put aside, it stays as it was.
class StandardErrorSilenced {
 public:
  StandardErrorSilenced();
  ~StandardErrorSilenced();
  StandardErrorSilenced(const StandardErrorSilenced&) = delete;
  StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

 private:
  int saved_ = -1;  // standard error as it was, while put aside
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_PROCESS_H_
