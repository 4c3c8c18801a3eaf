#ifndef DURVO_DRIVER_OPTIONS_H_
#define DURVO_DRIVER_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/colour_choice.h"
#include "driver/date_range.h"

namespace durvo {

// What the command line asks for. Options may stand before, between and
// after the logs; "--" ends them.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<unsigned> month;  // 1..12: only calls begun in that month
  DateRange range;                // --von, --bis
  // --jahr: the calendar year of the first call, from which the years of
  // the others are counted; without it every date is one of 1996.
  std::optional<int> year;
  std::optional<std::string> csv_path;
  std::optional<std::string> html_path;
  bool summary = false;
  ColourChoice colour = ColourChoice::kAuto;
  bool quiet = false;  // no warnings on standard error
  // In the order given; "-" is standard input.
  std::vector<std::string> logs;
};

// The name that stands for standard input among the logs.
inline constexpr std::string_view kStandardInputName = "-";

// Fills `options` from the arguments after the program name. Returns a
// one-line German message for an argument it cannot take.
std::optional<std::string> ParseOptions(std::span<const std::string> arguments,
                                        Options& options);

// The German usage text for --help, naming `current_directory` as the
// place where durvo.cfg is looked for.
std::string UsageText(const std::string& current_directory);

}  // namespace durvo

#endif  // DURVO_DRIVER_OPTIONS_H_
