#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <iostream>

#include "console/beep_tone.h"
#include "console/open_console.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "console/windows_console.h"
#include "platform/process.h"

namespace durvo {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Set once, before the colours change; read by the handler alone, which the
// system runs on a thread of its own.
HANDLE g_screen = INVALID_HANDLE_VALUE;
WORD g_start_attribute = 0;

// Ctrl-C, Ctrl-Break or a closed window while the console shows the
// tool's colours would leave the prompt in them, and a page half written
// under its temporary name behind. FALSE passes the event on to the
// default handler, which ends the process.
BOOL WINAPI RestoreColoursOnEnd(DWORD) {
  RemoveTemporaryFiles();
  if (g_screen != INVALID_HANDLE_VALUE) {
    SetConsoleTextAttribute(g_screen, g_start_attribute);
  }
  return FALSE;
}

void RestoreColoursOnCtrlC(HANDLE screen, WORD start_attribute) {
  g_screen = screen;
  g_start_attribute = start_attribute;
}

// A console shows the bytes of the console's code page: the umlauts of
// UTF-8, or of code page 437 and 850, which put them at the same places.
// A redirected stream gets the ASCII forms.
TextForm FormOf(HANDLE stream) {
  if (!IsConsole(stream)) return TextForm::kAscii;
  switch (GetConsoleOutputCP()) {
    case CP_UTF8:
      return TextForm::kUtf8;
    case 437:
    case 850:
      return TextForm::kCp437;
    default:
      return TextForm::kAscii;
  }
}

}  // namespace

TextForm StandardErrorForm() { return FormOf(GetStdHandle(STD_ERROR_HANDLE)); }
TextForm StandardOutputForm() {
  return FormOf(GetStdHandle(STD_OUTPUT_HANDLE));
}

ConsoleSetup OpenConsole(FileSystem& file_system, ColourChoice colour,
                         bool listing_shown) {
  std::ios::sync_with_stdio(false);
  if (!listing_shown) {
    ConsoleSetup hidden = HiddenConsole();
    hidden.errors_form = StandardErrorForm();
    return hidden;
  }
  ConsoleSetup setup;
  setup.errors_form = StandardErrorForm();
  setup.standard_output =
      std::make_unique<FileStreamBuffer>(file_system, kStandardOutput);
  setup.output_stream =
      std::make_unique<std::ostream>(setup.standard_output.get());
  std::ostream& out = *setup.output_stream;

  // GetConsoleMode alone also accepts a console input handle given as
  // standard output; only a screen buffer can be written and coloured.
  const HANDLE screen = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  const bool console =
      IsConsole(screen) && GetConsoleScreenBufferInfo(screen, &info);
  const bool colours = WantsColour(colour, console, std::getenv("NO_COLOR"),
                                   std::getenv("TERM"));
  SetConsoleCtrlHandler(RestoreColoursOnEnd, TRUE);
  if (console) {
    if (colours) RestoreColoursOnCtrlC(screen, info.wAttributes);
    setup.console = std::make_unique<WindowsConsole>(
        out, std::cin, screen, info.wAttributes,
        IsConsole(GetStdHandle(STD_INPUT_HANDLE)), colours);
    // The console is written as code page 437 glyphs, umlauts included.
    setup.console->set_own_form(TextForm::kCp437);
    setup.tone_player = std::make_unique<BeepTonePlayer>();
    return setup;
  }
  // Text mode would write LF as CR LF: the plain listing must be the same
  // bytes as on any other system.
  _setmode(kStandardOutput, _O_BINARY);
  _setmode(kStandardInput, _O_BINARY);
  if (colours) {
    // --color=always into a file or a pipe: the sequences a pager shows.
    setup.console = std::make_unique<TerminalConsole>(
        out, std::cin, /*utf8=*/true, /*waits_for_enter=*/false,
        /*clears=*/false);
  } else {
    setup.console = std::make_unique<PlainConsole>(out, std::cin);
  }
  setup.tone_player = std::make_unique<SilentTonePlayer>();
  return setup;
}

}  // namespace durvo
