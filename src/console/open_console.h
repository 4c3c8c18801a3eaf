#ifndef DURVO_CONSOLE_OPEN_CONSOLE_H_
#define DURVO_CONSOLE_OPEN_CONSOLE_H_

#include <memory>
#include <ostream>

#include "console/colour_choice.h"
#include "console/console.h"
#include "console/text_form.h"
#include "console/tone.h"
#include "platform/file_stream_buffer.h"

namespace durvo {

class FileSystem;

// The console and tone player for this process: a coloured terminal with
// sound when standard output is a terminal, plain text and silence otherwise.
// Members are destroyed bottom-up: the console hands its last row to the
// stream, the stream to the buffer, and the buffer writes it out.
struct ConsoleSetup {
  std::unique_ptr<FileStreamBuffer> standard_output;
  std::unique_ptr<std::ostream> output_stream;
  std::unique_ptr<Console> console;
  std::unique_ptr<TonePlayer> tone_player;
  // Standard error is a terminal that shows UTF-8: text from a log is shown
  // there by its code page 437 glyphs, as on the console.
  bool errors_show_utf8 = false;
  // How the tool's own texts are written to standard error.
  TextForm errors_form = TextForm::kAscii;
};

// Standard output is written through `file_system`, like every file.
// `listing_shown` false: an output of the run has standard output to
// itself, and the listing goes nowhere.
ConsoleSetup OpenConsole(FileSystem& file_system, ColourChoice colour,
                         bool listing_shown = true);

// How the tool's own texts are written to standard error, and to standard
// output outside the listing (--help, --tarife): with umlauts where it
// shows them, in their ASCII forms elsewhere.
TextForm StandardErrorForm();
TextForm StandardOutputForm();

// A console whose listing goes nowhere.
ConsoleSetup HiddenConsole();

}  // namespace durvo

#endif  // DURVO_CONSOLE_OPEN_CONSOLE_H_
