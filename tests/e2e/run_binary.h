#ifndef DURVO_TESTS_E2E_RUN_BINARY_H_
#define DURVO_TESTS_E2E_RUN_BINARY_H_

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace durvo::testing {

struct RunResult {
  int exit_status = -1;  // -1: killed by a signal or by the time limit
  int signal = 0;        // the signal that ended the run, if one did
  // The largest resident set the run had, where RunOptions::measure_memory
  // asked for it; 0 otherwise.
  long peak_memory_kb = 0;
  std::string out;
  std::string err;
};

struct RunOptions {
  // Where ".stdout" and ".stderr" go; empty: the run's own directory.
  std::filesystem::path output_dir;
  // A command that runs durvo2 (strace with its options, say), or nothing.
  std::vector<std::string> prefix;
  // Standard output to this file (/dev/full, say) instead of ".stdout".
  std::filesystem::path stdout_path;
  // Standard input from this file, relative to the run's directory, as a
  // shell's "<" gives it; empty: standard input closed.
  std::filesystem::path stdin_path;
  // "NAME=value" set for the run; LC_ALL is C unless set here.
  std::vector<std::string> environment;
  // Measure the run's peak memory, its own alone: the run is started by a
  // small program in between, since a child forked straight from this one
  // would count every page of the test program as its own.
  bool measure_memory = false;
};

// In a child forked to run the tool, before its exec: every signal at its
// default and none blocked, as a shell at a terminal starts a command,
// whatever this test program was started with (a background job of a
// script ignores SIGINT and SIGQUIT, nohup SIGHUP) or has set for itself.
// A test's Ctrl-C or kill must reach the tool as it reaches a user's.
void DefaultSignalsForChild();

// Runs the built durvo2 in `directory` with `arguments`, standard input
// closed (unless `options` names a file for it) and a time limit, the way
// a script would call it.
RunResult RunDurvo(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments,
                   const RunOptions& options = {});

// Starts the built durvo2 the way RunDurvo does, without waiting for it:
// standard input closed or from a file, standard output and error to the
// files ".stdout" and ".stderr" in `directory`. Returns the child's pid;
// the caller must reap it.
pid_t StartDurvo(const std::filesystem::path& directory,
                 const std::vector<std::string>& arguments,
                 const RunOptions& options = {});

// Waits for a run that StartDurvo began, within the time limit, and
// collects what it left, as RunDurvo does.
RunResult FinishDurvo(pid_t pid, const std::filesystem::path& directory,
                      const RunOptions& options = {});

}  // namespace durvo::testing

#endif  // DURVO_TESTS_E2E_RUN_BINARY_H_
