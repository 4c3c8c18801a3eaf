// Inputs that are legal but unusual (a log that is a FIFO, an area-code
// table far larger than any real one), and ones the tool must refuse
// rather than hang on or be killed by (a table that is a FIFO, a file-size
// limit).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// `durvo2 <(zcat log.gz)`: the log can be read once only. A writer that
// starts late must find the tool still waiting on the one open it made.
TEST(RobustnessEndToEnd, LogFromAFifoWhoseWriterStartsLate) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  ASSERT_EQ(::mkfifo("mailer.fifo", 0600), 0);
  const pid_t pid =
      StartDurvo(dir.path(), {(dir.path() / "mailer.fifo").string()});

  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string log = ReadFile(kExamples / "mailer.log");
  // Should the tool close its end early, the write fails instead of
  // killing the test; the tests after this one find SIGPIPE as it was.
  struct SigpipeIgnored {
    SigpipeIgnored() : previous(std::signal(SIGPIPE, SIG_IGN)) {}
    ~SigpipeIgnored() { std::signal(SIGPIPE, previous); }
    void (*previous)(int);
  } sigpipe_ignored;
  const int writer = ::open("mailer.fifo", O_WRONLY);
  ASSERT_GE(writer, 0);
  std::size_t done = 0;
  while (done < log.size()) {
    const ssize_t n = ::write(writer, log.data() + done, log.size() - done);
    ASSERT_GT(n, 0);
    done += static_cast<std::size_t>(n);
  }
  ::close(writer);

  const RunResult run = FinishDurvo(pid, dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

// A table is copied into memory only while the copy stays small; beyond
// that it is looked up in the file, and the run's memory stays flat.
TEST(RobustnessEndToEnd, HugeTableKeepsMemoryFlat) {
  TempDir dir;
  WriteFile("mailer.log",
            CrLf({"+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010",
                  "+ 02 Jan 09:15:01 XEN  Dialling 0221-4711 (Koeln Nord)",
                  "+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34",
                  "+ 02 Jan 09:15:59 XEN  Connection closed after 2:15 min"}));
  const std::string keywords_and_0221 =
      "0221\r\nR50\r\nR200\r\nFERN\r\nENDE\r\n";

  // The same run on a table of a few lines, for the memory a run needs
  // anyway (sanitizers add much of their own).
  WriteFile("durvo.cfg", "CITY\r\n" + keywords_and_0221);
  const RunResult small =
      RunDurvo(dir.path(), {"mailer.log"}, {.measure_memory = true});
  ASSERT_EQ(small.exit_status, 0) << small.err;

  std::string table = "Vorwahlen\r\nCITY\r\n";
  for (int i = 0; i < 1'500'000; ++i) {
    table += '9' + std::to_string(1'000'000 + i) + "\r\n";  // no real code
  }
  WriteFile("durvo.cfg", table + keywords_and_0221);
  const RunResult huge =
      RunDurvo(dir.path(), {"mailer.log"}, {.measure_memory = true});
  ASSERT_EQ(huge.exit_status, 0) << huge.err;
  // 0221 stands after a million and a half lines, still within CITY.
  EXPECT_NE(ReadFile("kosten.txt").find("Vorwahl: 0221 Tarif: CITY Werktag"),
            std::string::npos);
  // A copy of this table would take over 150 MB. (AddressSanitizer keeps
  // freed memory in quarantine, so its figures say nothing here.)
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(huge.peak_memory_kb, small.peak_memory_kb + 16 * 1024);
  EXPECT_LT(huge.peak_memory_kb, 20 * 1024);
#endif
}

// durvo.cfg is read again and again during a run, so it must be a regular
// file. A FIFO would hold the run for ever at its first open, with the
// directory locked; a device would hand over something else at every read.
TEST(RobustnessEndToEnd, TableThatIsNoRegularFileIsRefusedAtStartUp) {
  const struct {
    const char* name;
    void (*make_table)();
  } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("durvo.cfg", 0600), 0); }},
      {"a device", [] { fs::create_symlink("/dev/zero", "durvo.cfg"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("kosten.txt", "an earlier report\r\n");
    c.make_table();
    const RunResult run = RunDurvo(dir.path(), {"mailer.log"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.out,
              "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE "
              "vorhanden sein!\n\n");
    // The table is named by its absolute path: it is looked for in the
    // directory of the run, which is not always the one a user thinks of.
    EXPECT_EQ(run.err,
              "durvo2: die Vorwahltabelle " +
                  (fs::current_path() / "durvo.cfg").string() +
                  " laesst sich nicht lesen: keine gewoehnliche Datei, "
                  "sondern eine FIFO oder ein Geraet. Sie wird im aktuellen "
                  "Verzeichnis gesucht, nicht neben dem Programm.\n");
    EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n");
  }
}

// A log that is a device other than a terminal is refused at start-up:
// /dev/zero and /dev/full never end, and no device holds a log. A FIFO is
// a log of its own (above), and so is standard input, whatever it is.
TEST(RobustnessEndToEnd, LogThatIsADeviceIsRefusedAtStartUp) {
  for (const char* device : {"/dev/zero", "/dev/full", "/dev/null"}) {
    SCOPED_TRACE(device);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    WriteFile("kosten.txt", "an earlier report\r\n");
    // Through a link too: the file is what counts, not its name.
    fs::create_symlink(device, "linked.log");
    for (const std::string& log : {std::string(device), std::string("linked.log")}) {
      const RunResult run = RunDurvo(dir.path(), {log});
      EXPECT_EQ(run.exit_status, 1) << run.err;
      EXPECT_EQ(run.err, "durvo2: die Logdatei " + log +
                             " laesst sich nicht lesen: keine gewoehnliche "
                             "Datei, sondern ein Geraet.\n");
      EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n");
    }
  }
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const RunResult from_null =
      RunDurvo(dir.path(), {"-"}, {.stdin_path = "/dev/null"});
  EXPECT_EQ(from_null.exit_status, 0) << from_null.err;
}

// A terminal is where a user types or pastes a log, ended by Ctrl-D.
TEST(RobustnessEndToEnd, LogTypedOnATerminalIsRead) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  int terminal = -1;
  int typed_on = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&terminal, &typed_on, name, nullptr, nullptr), 0);
  // Lines as typed: LF ends them, and Ctrl-D at a line's start the input.
  termios settings{};
  ASSERT_EQ(::tcgetattr(typed_on, &settings), 0);
  settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ASSERT_EQ(::tcsetattr(typed_on, TCSANOW, &settings), 0);
  const pid_t pid = StartDurvo(dir.path(), {name});
  std::string log;
  for (char c : ReadFile(kExamples / "mailer.log")) {
    if (c != '\r') log += c;
  }
  log += '\x04';
  std::size_t done = 0;
  while (done < log.size()) {
    const ssize_t n = ::write(terminal, log.data() + done, log.size() - done);
    ASSERT_GT(n, 0);
    done += static_cast<std::size_t>(n);
  }
  const RunResult run = FinishDurvo(pid, dir.path());
  ::close(typed_on);
  ::close(terminal);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReportTotal(ReadFile("kosten.txt")), ExpectedExampleTotal());
}

// A file-size limit (ulimit -f) fails a write with EFBIG instead of killing
// the tool with SIGXFSZ: the run ends with its own status and message, and
// the files keep whole pieces only.
TEST(RobustnessEndToEnd, FileSizeLimitEndsTheRunWith216) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  // The example many times over: an index and a report of some 100 KiB.
  const std::string example = ReadFile(kExamples / "mailer.log");
  std::string log;
  for (int i = 0; i < 10; ++i) log += example;
  WriteFile("mailer.log", log);
  // 64 blocks: of 512 bytes for a POSIX shell, 1 KiB for bash; either is
  // below the size of both files.
  const RunResult run = RunDurvo(
      dir.path(), {"mailer.log"},
      {.prefix = {"/bin/sh", "-c", "ulimit -f 64 && exec \"$@\"", "sh"}});
  EXPECT_EQ(run.exit_status, 216) << run.err;
  EXPECT_NE(run.err.find(": Datei zu gross\n"), std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with("\ndurvo2: Laufzeitfehler 216\n")) << run.err;
  // The index is written first, in blocks: it is the file that hits the
  // limit, and no part of a block stays beyond the last whole one.
  EXPECT_EQ(run.err.find("durvo2: Ein-/Ausgabefehler bei Datei delme.txt: "),
            0u)
      << run.err;
}

}  // namespace
}  // namespace durvo::testing
