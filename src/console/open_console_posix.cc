#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console/open_console.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "platform/process.h"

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

// Set once, before the handler is installed; read by the handler alone.
volatile std::sig_atomic_t g_colours_to_reset = 0;

// Ctrl-C (or a kill) while the terminal shows the tool's colours would leave
// the shell in them. The handler gives the terminal its colours back and
// ends the process by the same signal, as the shell expects. A signal the
// tool handles also waits for a write in progress, so the report keeps
// whole entries.
extern "C" void EndOnSignal(int signal_number) {
  RemoveInterruptedFile();
  if (g_colours_to_reset != 0) {
    static constexpr char kReset[] = "\x1b[0m";
    static_cast<void>(::write(STDOUT_FILENO, kReset, sizeof kReset - 1));
  }
  ::raise(signal_number);  // the default action, restored by SA_RESETHAND
}

void EndCleanlyOnSignals(bool colours_to_reset) {
  g_colours_to_reset = colours_to_reset ? 1 : 0;
  // Also where there are no colours to give back: a page written under a
  // temporary name must not stay behind.
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    // A signal ignored by whoever started the tool (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &previous) == 0 &&
        previous.sa_handler == SIG_IGN) {
      continue;
    }
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

ConsoleSetup OpenConsole(FileSystem& file_system, ColourChoice colour) {
  std::ios::sync_with_stdio(false);
  ConsoleSetup setup;
  setup.standard_output =
      std::make_unique<OutputFile>(file_system, STDOUT_FILENO);
  setup.output_stream =
      std::make_unique<std::ostream>(setup.standard_output.get());
  std::ostream& out = *setup.output_stream;
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  const bool colours = WantsColour(colour, terminal, std::getenv("NO_COLOR"),
                                   std::getenv("TERM"));
  EndCleanlyOnSignals(terminal && colours);
  // A user sits at both ends: the run may wait for Enter.
  const bool user = terminal && ::isatty(STDIN_FILENO) == 1;
  if (colours) {
    setup.console = std::make_unique<TerminalConsole>(
        out, std::cin, LocaleIsUtf8(), user, /*clears=*/terminal);
  } else if (terminal) {
    // No colours, but still a screen: every byte shown as a character.
    setup.console = std::make_unique<PlainConsole>(
        out, std::cin,
        LocaleIsUtf8() ? PlainConsole::Display::kUtf8Glyphs
                       : PlainConsole::Display::kPrintable,
        user);
  } else {
    setup.console = std::make_unique<PlainConsole>(out, std::cin);
  }
  setup.tone_player =
      terminal ? OpenTonePlayer() : std::make_unique<SilentTonePlayer>();
  return setup;
}

}  // namespace durvo
