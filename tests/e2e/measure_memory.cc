// measure_memory RESULT PROGRAM [ARGUMENT...]: runs PROGRAM, writes the
// largest resident set it had, in kilobytes, to the file RESULT and ends as
// PROGRAM ended.
//
// A child's ru_maxrss counts the pages it had before its exec too, and a
// forked child has every page of its parent: a test program that holds a
// 15 MB table in memory, or has grown over a hundred tests, would have its
// own size measured for the tool's. This program is small, so the child it
// forks starts with next to nothing, and the figure is the tool's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    static const char kUsage[] = "usage: measure_memory RESULT PROGRAM ...\n";
    static_cast<void>(::write(STDERR_FILENO, kUsage, sizeof kUsage - 1));
    return 125;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    // Killed with this program, which is what the tests' time limit kills.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
      ::_exit(127);
    }
    ::execvp(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 126;
  }
  char figure[32];
  const int length = std::snprintf(figure, sizeof figure, "%ld\n",
                                   static_cast<long>(usage.ru_maxrss));
  const int result =
      ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (result < 0 || length <= 0 ||
      ::write(result, figure, static_cast<std::size_t>(length)) != length ||
      ::close(result) != 0) {
    return 126;
  }
  if (WIFSIGNALED(status)) {
    // Ended by the same signal, as a shell's exec would have it.
    ::signal(WTERMSIG(status), SIG_DFL);
    ::raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}
