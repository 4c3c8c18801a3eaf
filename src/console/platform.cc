#include "console/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include "console/plain_console.h"
#include "console/terminal_console.h"

#ifdef DURVO_HAVE_ALSA
#include "console/alsa_tone.h"
#endif

namespace durvo {
namespace {

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::unique_ptr<TonePlayer> OpenTonePlayer() {
#ifdef DURVO_HAVE_ALSA
  if (auto player = OpenAlsaTonePlayer()) return player;
#endif
  return std::make_unique<SilentTonePlayer>();
}

// A process started with standard input, output or error closed would
// otherwise hand those descriptors to the first files it opens.
void KeepStandardDescriptorsTaken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) {
      const int null_fd = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (null_fd >= 0 && null_fd != fd) ::close(null_fd);  // fd was taken meanwhile
    }
  }
}

}  // namespace

Platform OpenPlatform() {
  KeepStandardDescriptorsTaken();
  // A reader that goes away (`durvo2 log | head`) must not end the run
  // half-way: the failed write is seen and the report still finished.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  Platform platform;
  platform.standard_output = std::make_unique<OutputFile>(STDOUT_FILENO);
  platform.output_stream =
      std::make_unique<std::ostream>(platform.standard_output.get());
  std::ostream& out = *platform.output_stream;
  if (::isatty(STDOUT_FILENO)) {
    platform.console =
        std::make_unique<TerminalConsole>(out, std::cin, LocaleIsUtf8());
    platform.tone_player = OpenTonePlayer();
  } else {
    platform.console = std::make_unique<PlainConsole>(out, std::cin);
    platform.tone_player = std::make_unique<SilentTonePlayer>();
  }
  return platform;
}

}  // namespace durvo
