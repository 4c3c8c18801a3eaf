#include "platform/file_system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace durvo {
namespace {

#ifndef _WIN32
extern "C" void Interrupt(int) {}

// A signal that lands in a blocking call (a timer, Ctrl-Z and fg) makes it
// fail with EINTR; the file system makes it again, so that no caller ever
// sees it. The calls here block on a FIFO while a timer interrupts them
// every millisecond, its handler installed without SA_RESTART.
TEST(FileSystemTest, InterruptedCallsAreMadeAgain) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo("calls.fifo", 0600), 0);
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = Interrupt;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
  itimerval every_millisecond{{0, 1000}, {0, 1000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every_millisecond, nullptr), 0);

  // The writer comes only after many interruptions of the open, and writes
  // only after many interruptions of the read.
  std::thread writer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int fd = ::open("calls.fifo", O_WRONLY);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fd >= 0) {
      static_cast<void>(::write(fd, "x", 1));
      ::close(fd);
    }
  });
  FileSystem& file_system = FileSystem::Default();
  int fd = -1;
  const int opened =
      file_system.Open("calls.fifo", FileSystem::Access::kRead, fd);
  char byte = 0;
  std::size_t done = 0;
  const int read = opened == 0 ? file_system.Read(fd, &byte, 1, done) : -1;
  writer.join();

  itimerval stop{};
  ::setitimer(ITIMER_REAL, &stop, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(byte, 'x');
  if (fd >= 0) file_system.Close(fd);
}
#endif

}  // namespace
}  // namespace durvo
