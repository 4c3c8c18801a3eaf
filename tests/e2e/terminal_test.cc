// A run on a terminal, as a user sits at it: the end of the run says that
// it waits for Enter, Enter ends it, and Ctrl-C ends it without leaving the
// terminal in the tool's colours.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
constexpr std::string_view kHint = "Ende mit der Eingabetaste.";
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// durvo2 on the bundled example, with a pseudo-terminal for its standard
// input and output.
class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    const std::string log = (kExamples / "mailer.log").string();
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::execl(DURVO2_BINARY, DURVO2_BINARY, log.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  void TearDown() override {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  // Reads the terminal until `text` has appeared or the run has closed it.
  bool ReadUntil(std::string_view text) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (screen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      pollfd ready{terminal_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
      if (n <= 0) return false;  // EIO: the run has closed the terminal
      screen_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Reads what is left on the terminal and waits for the run's end.
  int Finish() {
    while (ReadUntil("\x01never")) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

  bool StillRunning() { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  TempDir dir_;
  pid_t pid_ = -1;
  int terminal_ = -1;
  bool reaped_ = false;
  std::string screen_;
};

TEST_F(TerminalRun, WaitsForEnterAndSaysSo) {
  ASSERT_TRUE(ReadUntil(kHint)) << screen_;
  EXPECT_NE(screen_.find("Die Gesamtkosten betragen"), std::string::npos);
  EXPECT_TRUE(StillRunning());
  ASSERT_EQ(::write(terminal_, "\r", 1), 1);
  const int status = Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

TEST_F(TerminalRun, CtrlCGivesTheTerminalItsColoursBack) {
  ASSERT_TRUE(ReadUntil(kHint)) << screen_;
  const std::size_t hint_end = screen_.find(kHint) + kHint.size();
  ASSERT_EQ(::write(terminal_, "\x03", 1), 1);  // Ctrl-C, as typed
  const int status = Finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);  // the shell shows 130
  EXPECT_NE(screen_.find("\x1b[0m", hint_end), std::string::npos)
      << "no colour reset after the interrupt: " << screen_.substr(hint_end);
  // The report was whole before the wait, and stays so.
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

}  // namespace
}  // namespace durvo::testing
