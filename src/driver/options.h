#ifndef DURVO_DRIVER_OPTIONS_H_
#define DURVO_DRIVER_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/colour_choice.h"

namespace durvo {

// What the command line asks for. Options come before the log path; the
// first argument that is not an option is the log, and everything after it
// is left alone, as the tool has always ignored further arguments.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<unsigned> month;  // 1..12: only calls begun in that month
  std::optional<std::string> csv_path;
  bool summary = false;
  ColourChoice colour = ColourChoice::kAuto;
  bool quiet = false;                 // no warnings on standard error
  std::vector<std::string> operands;  // the log path first
};

// Fills `options` from the arguments after the program name. Returns a
// one-line German message for an argument it cannot take.
std::optional<std::string> ParseOptions(std::span<const std::string> arguments,
                                        Options& options);

// The German usage text for --help, naming `current_directory` as the
// place where durvo.cfg is looked for.
std::string UsageText(const std::string& current_directory);

}  // namespace durvo

#endif  // DURVO_DRIVER_OPTIONS_H_
