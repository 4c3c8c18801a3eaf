// One run per directory, whatever happens to delme.txt while a run is
// busy: deleted, renamed or replaced, it must let no second run in, and the
// busy run must never write to a delme.txt or a kosten.txt that another
// program made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kBusy =
    "durvo2: Ein anderer Lauf von durvo2 arbeitet gerade in diesem "
    "Verzeichnis. Bitte warten, bis er fertig ist.\n";

// The run opens delme.txt right after it has taken the directory's lock,
// so a delme.txt in a directory that had none shows that the lock is held.
// Probing the lock itself would take it for a moment, and turn the run
// away.
bool RunHoldsTheDirectory() { return fs::exists("delme.txt"); }

TEST(RunLockEndToEnd, DelmeTxtTamperedWithDuringARunLetsNoSecondRunIn) {
  struct Case {
    const char* name;
    void (*tamper)();
    // What must stand in the directory after the first run: the file that
    // was put in place of delme.txt stays as it was put there.
    const char* delme_after;  // nullptr: no delme.txt at all
  };
  const Case cases[] = {
      {"deleted", [] { fs::remove("delme.txt"); }, nullptr},
      {"renamed", [] { fs::rename("delme.txt", "moved.txt"); }, nullptr},
      {"replaced",
       [] {
         fs::remove("delme.txt");
         WriteFile("delme.txt", "made by another program\r\n");
       },
       "made by another program\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    ASSERT_EQ(::mkfifo("first.fifo", 0600), 0);
    fs::copy_file(kExamples / "mailer.log", "second.log");
    fs::create_directory("first-out");
    fs::create_directory("second-out");
    // The first run waits on its FIFO log, holding the lock, until the
    // test feeds it.
    const pid_t first = StartDurvo(dir.path(), {"first.fifo"},
                                   {.output_dir = dir.path() / "first-out"});
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!RunHoldsTheDirectory()) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up)
          << "the first run never took the directory";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    c.tamper();

    const RunResult second = RunDurvo(
        dir.path(), {"second.log"}, {.output_dir = dir.path() / "second-out"});
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.err, kBusy);
    EXPECT_EQ(second.out, "");

    WriteFile("first.fifo", ReadFile(kExamples / "mailer.log"));
    const RunResult first_run = FinishDurvo(
        first, dir.path(), {.output_dir = dir.path() / "first-out"});
    EXPECT_EQ(first_run.exit_status, 0) << first_run.err;
    EXPECT_EQ(ReadFile("kosten.txt"),
              ReadFile(kExamples / "expected" / "kosten.txt"));
    if (c.delme_after == nullptr) {
      EXPECT_FALSE(fs::exists("delme.txt"))
          << "the run made a delme.txt by name again";
    } else {
      EXPECT_EQ(ReadFile("delme.txt"), c.delme_after);
    }
  }
}

}  // namespace
}  // namespace durvo::testing
