#include "support/run_in_process.h"

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "console/messages.h"
#include "console/plain_console.h"
#include "console/tone.h"
#include "driver/options.h"
#include "driver/program.h"
#include "platform/file_stream_buffer.h"

namespace durvo::testing {

InProcessRun RunInProcess(FileSystem& file_system,
                          const std::vector<std::string>& arguments,
                          int listing_fd) {
  InProcessRun run;
  Options options;
  if (const Status parsed = ParseOptions(arguments, options); !parsed.ok()) {
    run.errors = "durvo2: " + parsed.message() + "\n";
    run.status = ExitStatus(parsed.kind(), Phase::kCommandLine);
    return run;
  }
  std::ostringstream listing;
  std::unique_ptr<FileStreamBuffer> output_file;
  std::unique_ptr<std::ostream> output_stream;
  std::ostream* out = &listing;
  if (listing_fd >= 0) {
    output_file = std::make_unique<FileStreamBuffer>(file_system, listing_fd);
    output_stream = std::make_unique<std::ostream>(output_file.get());
    out = output_stream.get();
  }
  std::ostringstream errors;
  {
    std::istringstream no_input;
    PlainConsole console(*out, no_input);
    SilentTonePlayer silence;
    Messages messages(errors, /*utf8=*/false);
    run.status = RunProgram(
        {file_system, console, silence, messages, listing_fd}, options);
  }
  run.listing = listing.str();
  run.errors = errors.str();
  return run;
}

}  // namespace durvo::testing
