// A log can hold millions of calls: charging them must not touch the heap,
// or a long log pays for it millions of times. Every allocation of this
// test program is counted over a whole run, and a run over 600 calls may
// make no more than a handful more than one over the same kinds of calls
// 300 times: the totals' texts grow with their figures (a page's "626,7"
// against "313,3" minutes), but an allocation for every call, or every
// tenth, would show as hundreds. The log is the bundled example, which
// holds every kind of call a run meets: domestic and foreign ones, missing
// area codes, calls passed over and calls after midnight. The files are
// kept in memory; that file system allocates only as a file grows, as a
// string does, which is a few times in a run.

// GCC sees the free() below meet the counting new inlined into library
// code and takes them for a mismatched pair; they are the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/messages.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "console/tone.h"
#include "driver/options.h"
#include "driver/program.h"
#include "platform/file_stream_buffer.h"
#include "platform/file_system.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Replaces the global allocation functions for this program only; the
// array forms call these. The nothrow forms are replaced too: a sanitizer
// build has its own, which would not pair with the free() below
// (std::stable_sort takes its buffer so).
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// Where the listing goes: a file or pipe, or a terminal of each kind.
enum class Screen { kFile, kUtf8Terminal, kOtherTerminal, kColourTerminal };

std::unique_ptr<Console> ConsoleFor(Screen screen, std::ostream& out,
                                    std::istream& in) {
  switch (screen) {
    case Screen::kFile:
      return std::make_unique<PlainConsole>(out, in);
    case Screen::kUtf8Terminal:
      return std::make_unique<PlainConsole>(out, in,
                                            PlainConsole::Display::kUtf8Glyphs);
    case Screen::kOtherTerminal:
      return std::make_unique<PlainConsole>(out, in,
                                            PlainConsole::Display::kPrintable);
    case Screen::kColourTerminal:
      break;
  }
  return std::make_unique<TerminalConsole>(out, in, /*utf8=*/true,
                                           /*waits_for_enter=*/false);
}

// The example log with every date moved into January, repeated: with
// --jahr the copies stay in one year, as a month of calls does. A new year
// costs the tally one entry, which is no cost per call.
std::string LogOfCopies(int copies) {
  std::ifstream in(kExamples / "mailer.log", std::ios::binary);
  std::string january;
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 8 && line[0] == '+') line.replace(5, 3, "Jan");
    january += line + '\n';
  }
  std::string log;
  for (int i = 0; i < copies; ++i) log += january;
  return log;
}

// The allocations of a whole run, in a fresh directory: start-up and the
// totals cost the same whatever the number of calls, so that two runs that
// differ only in how often the log repeats itself allocate the same, unless
// something allocates per call. The listing goes to a file, as standard
// output often does: collected in memory it would grow.
long AllocationsWhileCharging(MemoryFileSystem& file_system,
                              const std::string& dir, int copies,
                              std::vector<std::string> arguments,
                              Screen screen) {
  file_system.MakeDirectories(dir);
  file_system.ChangeDirectory(dir);
  file_system.WriteFile("durvo.cfg", ReadFile(kExamples / "durvo.cfg"));
  file_system.WriteFile("mailer.log", LogOfCopies(copies));
  arguments.push_back("mailer.log");
  Options options;
  EXPECT_TRUE(ParseOptions(arguments, options).ok());

  int listing_fd = -1;
  EXPECT_EQ(
      file_system.Open("listing.txt", FileSystem::Access::kCreate, listing_fd),
      0);
  long made = -1;
  {
    FileStreamBuffer listing_file(file_system, listing_fd);
    std::ostream listing(&listing_file);
    std::istringstream no_input;
    const std::unique_ptr<Console> console =
        ConsoleFor(screen, listing, no_input);
    SilentTonePlayer silence;
    std::ostringstream errors;
    Messages messages(errors, /*utf8=*/false);
    const RunEnvironment environment{file_system, *console, silence, messages,
                                     listing_fd};
    const long at_start = allocations.load();
    EXPECT_EQ(RunProgram(environment, options), kExitOk) << errors.str();
    made = allocations.load() - at_start;
  }
  file_system.Close(listing_fd);
  return made;
}

TEST(AllocationTest, NoAllocationPerCall) {
  struct Case {
    std::vector<std::string> options;
    Screen screen;
  };
  const Case cases[] = {
      {{}, Screen::kFile},
      {{"--csv", "calls.csv", "--summary", "--html", "page.html"},
       Screen::kUtf8Terminal},
      {{"--jahr", "1997", "--csv", "calls.csv", "--von", "01.01.1997"},
       Screen::kOtherTerminal},
      {{"--month", "Jan"}, Screen::kColourTerminal},
  };
  MemoryFileSystem file_system;
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "options " << ::testing::PrintToString(c.options)
                 << ", screen " << static_cast<int>(c.screen));
    const auto allocations_for = [&](int copies) {
      return AllocationsWhileCharging(file_system,
                                      "/runs/" + std::to_string(round++),
                                      copies, c.options, c.screen);
    };
    allocations_for(1);  // first uses in the library
    const long for_300_calls = allocations_for(10);
    const long for_600_calls = allocations_for(20);
    EXPECT_GE(for_600_calls, for_300_calls);
    EXPECT_LT(for_600_calls - for_300_calls, 300 / 10);
  }
}

}  // namespace
}  // namespace durvo::testing
