// A run on a terminal, as a user sits at it: the end of the run says that
// it waits for Enter, Enter ends it, and Ctrl-C ends it without leaving the
// terminal in the tool's colours. Without colours the screen shows the same
// lines as with them.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/run_binary.h"
#include "platform/workbook.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
constexpr std::string_view kHint = "Ende mit der Eingabetaste.";
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// durvo2 on the bundled example, with a pseudo-terminal for its standard
// input and output, in the current directory.
class TerminalSession {
 public:
  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  ~TerminalSession() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  // A terminal that shows colours (TERM=xterm, no NO_COLOR) unless
  // `environment` ("NAME=value" each) says otherwise.
  void Start(const std::vector<std::string>& options = {},
             const std::vector<std::string>& environment = {}) {
    const std::string log = (kExamples / "mailer.log").string();
    std::vector<const char*> argv = {DURVO2_BINARY};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(log.c_str());
    argv.push_back(nullptr);
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      DefaultSignalsForChild();
      ::unsetenv("NO_COLOR");
      ::setenv("TERM", "xterm", 1);
      for (const std::string& variable : environment) {
        const std::size_t equals = variable.find('=');
        ::setenv(variable.substr(0, equals).c_str(),
                 variable.substr(equals + 1).c_str(), 1);
      }
      ::execv(DURVO2_BINARY, const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
  }

  // Reads the terminal until `text` has appeared or the run has closed it.
  bool ReadUntil(std::string_view text) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      pollfd ready{terminal_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
      if (n <= 0) return false;  // EIO: the run has closed the terminal
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Types `keys` as a user would.
  bool Type(std::string_view keys) {
    return ::write(terminal_, keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  }

  // Reads what is left on the terminal and waits for the run's end; a run
  // that does not end within the time limit is killed, so that it fails
  // the test instead of holding it for ever.
  int Finish() {
    while (ReadUntil("\x01never")) {
    }
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > give_up) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reaped_ = true;
    return status;
  }

  bool StillRunning() { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  // Everything the run sent to the terminal so far.
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  bool reaped_ = false;
  std::string output_;
};

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    ASSERT_NO_FATAL_FAILURE(session_.Start());
  }

  TempDir dir_;
  TerminalSession session_;
};

TEST_F(TerminalRun, WaitsForEnterAndSaysSo) {
  ASSERT_TRUE(session_.ReadUntil(kHint)) << session_.output();
  EXPECT_NE(session_.output().find("Die Gesamtkosten betragen"),
            std::string::npos);
  EXPECT_TRUE(session_.StillRunning());
  ASSERT_TRUE(session_.Type("\r"));
  const int status = session_.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

TEST_F(TerminalRun, CtrlCGivesTheTerminalItsColoursBack) {
  ASSERT_TRUE(session_.ReadUntil(kHint)) << session_.output();
  const std::size_t hint_end = session_.output().find(kHint) + kHint.size();
  ASSERT_TRUE(session_.Type("\x03"));  // Ctrl-C, as typed
  const int status = session_.Finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);  // the shell shows 130
  EXPECT_NE(session_.output().find("\x1b[0m", hint_end), std::string::npos)
      << "no colour reset after the interrupt: "
      << session_.output().substr(hint_end);
  // The report was whole before the wait, and stays so.
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

// Just enough of a terminal for what the tool sends it: characters (a
// UTF-8 sequence is one), CR, LF, and the sequences ESC [ ... letter, of
// which the move to a column, the move home and the clearing of the screen
// take effect and the colours pass. Any other control byte is put on the
// screen in caret form, so that a byte that would drive a real terminal
// shows as a difference.
class Screen {
 public:
  explicit Screen(std::string_view output) {
    std::size_t i = 0;
    while (i < output.size()) i = Take(output, i);
  }

  // The lines shown, without the blanks at their ends and without the
  // empty lines below the last.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& cells : rows_) {
      std::string line;
      for (const std::string& cell : cells) line += cell;
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

 private:
  // Takes what starts at `i` and returns where the next thing starts.
  std::size_t Take(std::string_view output, std::size_t i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if (byte == '\r') {
      column_ = 0;
    } else if (byte == '\n') {
      ++row_;
    } else if (byte == 0x1b && output.substr(i, 2) == "\x1b[") {
      return TakeSequence(output, i + 2);
    } else if (byte < 0x20 || byte == 0x7f) {
      Put(std::string{'^', static_cast<char>(byte ^ 0x40)});
    } else {
      const std::size_t length = CharacterLength(output.substr(i));
      Put(output.substr(i, length));
      return i + length;
    }
    return i + 1;
  }

  // ESC [, then parameter bytes, intermediate bytes and one final byte.
  std::size_t TakeSequence(std::string_view output, std::size_t i) {
    const std::size_t start = i;
    while (i < output.size() && output[i] >= 0x20 && output[i] < 0x40) ++i;
    if (i == output.size()) return i;
    const std::vector<int> numbers = Numbers(output.substr(start, i - start));
    const auto number = [&numbers](std::size_t k, int missing) {
      return k < numbers.size() && numbers[k] > 0 ? numbers[k] : missing;
    };
    switch (output[i]) {
      case 'G':
        column_ = static_cast<std::size_t>(number(0, 1) - 1);
        break;
      case 'H':
        row_ = static_cast<std::size_t>(number(0, 1) - 1);
        column_ = static_cast<std::size_t>(number(1, 1) - 1);
        break;
      case 'J':
        if (number(0, 0) == 2) rows_.clear();
        break;
      default:  // colours
        break;
    }
    return i + 1;
  }

  static std::vector<int> Numbers(std::string_view parameters) {
    std::vector<int> numbers(1, 0);
    for (char c : parameters) {
      if (c == ';') {
        numbers.push_back(0);
      } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
        numbers.back() = numbers.back() * 10 + (c - '0');
      }
    }
    return numbers;
  }

  // A whole UTF-8 sequence is one character; any other byte is one too.
  static std::size_t CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xf0   ? 4
                               : lead >= 0xe0 ? 3
                               : lead >= 0xc0 ? 2
                                              : 1;
    if (text.size() < length) return 1;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[k]) & 0xc0) != 0x80) return 1;
    }
    return length;
  }

  void Put(std::string_view character) {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    std::vector<std::string>& cells = rows_[row_];
    if (cells.size() <= column_) cells.resize(column_ + 1, " ");
    cells[column_++] = character;
  }

  std::vector<std::vector<std::string>> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

// The bundled example on a terminal, Enter pressed when asked for; the
// lines of the screen it leaves.
std::vector<std::string> ScreenOfRun(
    const std::vector<std::string>& options,
    const std::vector<std::string>& environment, bool coloured) {
  TerminalSession session;
  session.Start(options, environment);
  EXPECT_TRUE(session.ReadUntil(kHint)) << session.output();
  EXPECT_TRUE(session.Type("\r"));
  const int status = session.Finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(session.output().find("\x1b[") != std::string::npos, coloured);
  return Screen(session.output()).Lines();
}

// Without colours the screen shows the lines of the coloured listing: only
// the colours differ.
TEST(TerminalScreen, WithoutColoursTheScreenShowsTheSameLines) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const struct {
    const char* name;
    const char* locale;
    std::vector<std::string> options;
    std::vector<std::string> environment;
  } cases[] = {
      {"--color=never", "LC_ALL=C.UTF-8", {"--color=never"}, {}},
      {"NO_COLOR", "LC_ALL=C.UTF-8", {}, {"NO_COLOR=1"}},
      {"TERM=dumb", "LC_ALL=C.UTF-8", {}, {"TERM=dumb"}},
      // Not UTF-8: control bytes as '?' instead of the PC's glyphs.
      {"--color=never, no UTF-8", "LC_ALL=C", {"--color=never"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> coloured =
        ScreenOfRun({}, {c.locale}, /*coloured=*/true);
    // One line per line of the listing, or the comparison says nothing.
    ASSERT_GE(coloured.size(), 3u);
    EXPECT_EQ(coloured[0],
              "Einen Augenblick Geduld... der Index wird aufgebaut");
    EXPECT_EQ(coloured.back(), kHint);
    std::vector<std::string> environment = c.environment;
    environment.push_back(c.locale);
    EXPECT_EQ(ScreenOfRun(c.options, environment, /*coloured=*/false),
              coloured);
  }
}

// The tool's own words have their umlauts where the locale's character set
// is UTF-8, on standard error and in the summary, and their ASCII forms
// elsewhere; the listing's lines from the log are the same in both.
TEST(TerminalScreen, OwnWordsInTheFormTheLocaleShows) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const struct {
    const char* locale;
    std::vector<std::string> words;
  } cases[] = {
      {"LC_ALL=C.UTF-8",
       {"das Jahr wurde dort nicht weitergezählt.", "unvollständig, übergangen",
        "Mär            1"}},
      {"LC_ALL=C",
       {"das Jahr wurde dort nicht weitergezaehlt.",
        "unvollstaendig, uebergangen", "Maer           1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    std::string screen;
    for (const std::string& line :
         ScreenOfRun({"--summary"}, {c.locale}, /*coloured=*/true)) {
      screen += line + "\n";
    }
    for (const std::string& words : c.words) {
      EXPECT_NE(screen.find(words), std::string::npos) << words << "\n"
                                                       << screen;
    }
  }
}

// A workbook is binary: sent to a terminal it would fill the screen with
// noise, and its bytes could set the terminal up anew. The run refuses
// before anything happens; a text output goes to the terminal as asked.
TEST(TerminalScreen, NoWorkbookIsWrittenToATerminal) {
  if (!Workbook::BuiltIn()) GTEST_SKIP() << "built without libxlsxwriter";
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  TerminalSession workbook;
  workbook.Start({"--xlsx", "-"}, {"LC_ALL=C"});
  const int refused = workbook.Finish();
  ASSERT_TRUE(WIFEXITED(refused));
  EXPECT_EQ(WEXITSTATUS(refused), 2);
  EXPECT_EQ(workbook.output(),
            "durvo2: die Arbeitsmappe besteht aus Binaerdaten und wird nicht "
            "auf ein Terminal geschrieben; bitte die Standardausgabe in eine "
            "Datei oder Pipe umleiten (durvo2 --xlsx - LOGDATEI > DATEI) oder "
            "statt - einen Dateinamen angeben.\r\n");
  EXPECT_FALSE(fs::exists("kosten.txt"));
  EXPECT_FALSE(fs::exists("delme.txt"));

  TerminalSession text;
  text.Start({"-q", "--json", "-"}, {"LC_ALL=C"});
  const int written = text.Finish();
  ASSERT_TRUE(WIFEXITED(written));
  EXPECT_EQ(WEXITSTATUS(written), 0);
  EXPECT_TRUE(text.output().starts_with("{\r\n  \"programm\": \"durvo2\""))
      << text.output();
}

}  // namespace
}  // namespace durvo::testing
