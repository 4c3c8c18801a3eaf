#include "e2e/run_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);

std::filesystem::path OutputDir(const std::filesystem::path& directory,
                                const RunOptions& options) {
  return options.output_dir.empty() ? directory : options.output_dir;
}

// Where measure_memory leaves its figure; absolute, since it writes it
// from the run's directory.
std::filesystem::path MemoryFigurePath(const std::filesystem::path& directory,
                                       const RunOptions& options) {
  return std::filesystem::absolute(OutputDir(directory, options) /
                                   ".peak_memory");
}

}  // namespace

void DefaultSignalsForChild() {
  for (int number = 1; number < NSIG; ++number) {
    // Those the C library keeps for itself refuse, which is as well.
    if (number != SIGKILL && number != SIGSTOP) ::signal(number, SIG_DFL);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

pid_t StartDurvo(const std::filesystem::path& directory,
                 const std::vector<std::string>& arguments,
                 const RunOptions& options) {
  const std::filesystem::path out_path = OutputDir(directory, options) / ".stdout";
  const std::filesystem::path err_path = OutputDir(directory, options) / ".stderr";
  std::vector<std::string> argv_strings;
  if (options.measure_memory) {
    argv_strings = {DURVO_MEASURE_MEMORY,
                    MemoryFigurePath(directory, options).string()};
  }
  argv_strings.insert(argv_strings.end(), options.prefix.begin(),
                      options.prefix.end());
  argv_strings.push_back(DURVO2_BINARY);
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const std::filesystem::path& stdout_path =
        options.stdout_path.empty() ? out_path : options.stdout_path;
    int out = ::open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    DefaultSignalsForChild();
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(STDIN_FILENO);
    if (!options.stdin_path.empty()) {
      // Opened after the chdir, as the shell opens it in the run's
      // directory; the lowest free descriptor is standard input's.
      if (::open(options.stdin_path.c_str(), O_RDONLY) != STDIN_FILENO) {
        ::_exit(127);
      }
    }
    // The C locale unless a test names another: the tool's own texts then
    // come in their ASCII forms, whatever the shell that runs the tests.
    ::setenv("LC_ALL", "C", 1);
    for (const std::string& variable : options.environment) {
      const std::size_t equals = variable.find('=');
      ::setenv(variable.substr(0, equals).c_str(),
               variable.substr(equals + 1).c_str(), 1);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

RunResult RunDurvo(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments,
                   const RunOptions& options) {
  return FinishDurvo(StartDurvo(directory, arguments, options), directory,
                     options);
}

RunResult FinishDurvo(pid_t pid, const std::filesystem::path& directory,
                      const RunOptions& options) {
  const std::filesystem::path out_path = OutputDir(directory, options) / ".stdout";
  const std::filesystem::path err_path = OutputDir(directory, options) / ".stderr";

  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (options.measure_memory) {
    // None where the run was killed, or could not be started (126, 127):
    // the exit status says so. A run that ended must have left one.
    const std::filesystem::path figure = MemoryFigurePath(directory, options);
    std::ifstream in(figure);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) < 126;
    if (!(in >> result.peak_memory_kb) && ended) {
      throw std::runtime_error("no memory figure in " + figure.string());
    }
    in.close();
    std::filesystem::remove(figure);
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (options.stdout_path.empty()) result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return result;
}

}  // namespace durvo::testing
