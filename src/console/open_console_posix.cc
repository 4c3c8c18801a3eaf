#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console/open_console.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "platform/file_system.h"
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

}  // namespace

TextForm StandardErrorForm() {
  return LocaleIsUtf8() ? TextForm::kUtf8 : TextForm::kAscii;
}

// By the locale alone, to a file as well as to a screen, as standard error.
TextForm StandardOutputForm() { return StandardErrorForm(); }

ConsoleSetup OpenConsole(FileSystem& file_system, ColourChoice colour,
                         bool listing_shown) {
  std::ios::sync_with_stdio(false);
  const bool utf8 = LocaleIsUtf8();
  // The tool's own texts with umlauts where the locale writes UTF-8, to a
  // file as well as to a screen.
  const TextForm own_form = StandardErrorForm();
  if (!listing_shown) {
    ConsoleSetup hidden = HiddenConsole();
    hidden.errors_show_utf8 = utf8 && file_system.IsTerminal(STDERR_FILENO);
    hidden.errors_form = own_form;
    return hidden;
  }
  ConsoleSetup setup;
  setup.standard_output =
      std::make_unique<FileStreamBuffer>(file_system, STDOUT_FILENO);
  setup.output_stream =
      std::make_unique<std::ostream>(setup.standard_output.get());
  std::ostream& out = *setup.output_stream;
  const bool terminal = file_system.IsTerminal(STDOUT_FILENO);
  const bool colours = WantsColour(colour, terminal, std::getenv("NO_COLOR"),
                                   std::getenv("TERM"));
  // A signal that ends the run would leave the shell in the tool's colours.
  if (terminal && colours) WriteOnSignal("\x1b[0m");
  // A user sits at both ends: the run may wait for Enter.
  const bool user = terminal && file_system.IsTerminal(STDIN_FILENO);
  if (colours) {
    setup.console = std::make_unique<TerminalConsole>(out, std::cin, utf8, user,
                                                      /*clears=*/terminal);
  } else if (terminal) {
    // No colours, but still a screen: every byte shown as a character.
    setup.console =
        std::make_unique<PlainConsole>(out, std::cin,
                                       utf8 ? PlainConsole::Display::kUtf8Glyphs
                                            : PlainConsole::Display::kPrintable,
                                       user);
  } else {
    setup.console = std::make_unique<PlainConsole>(out, std::cin);
  }
  // A console that shows each byte as its code page 437 glyph (on a
  // screen, or coloured into a file for `less -R`) takes the umlauts of
  // that code page; a plain file takes the locale's.
  setup.console->set_own_form(!utf8                   ? TextForm::kAscii
                              : colours || terminal ? TextForm::kCp437
                                                      : TextForm::kUtf8);
  setup.tone_player =
      terminal ? OpenTonePlayer() : std::make_unique<SilentTonePlayer>();
  setup.errors_show_utf8 = file_system.IsTerminal(STDERR_FILENO) && utf8;
  setup.errors_form = own_form;
  return setup;
}

}  // namespace durvo
