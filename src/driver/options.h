#ifndef DURVO_DRIVER_OPTIONS_H_
#define DURVO_DRIVER_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "calendar/date_range.h"
#include "charging/tariff.h"
#include "console/colour_choice.h"
#include "console/text_form.h"
#include "output/file_output.h"

namespace durvo {

// An output the command line asks for, and its file; "-" is standard
// output.
struct OutputRequest {
  const FileOutputKind* kind;
  std::string path;
};

// What the command line asks for. Options may stand before, between and
// after the logs; "--" ends them.
struct Options {
  bool help = false;
  bool version = false;
  // --month: only calls begun in that month (of that year, where it names
  // one).
  std::optional<MonthChoice> month;
  DateRange range;  // --von, --bis
  // --jahr: the calendar year of the first call, from which the years of
  // the others are counted; without it every date is one of 1996.
  std::optional<int> year;
  // Each --jahr and the number of logs given before it. Several of them
  // set the year of the first call of the log that follows each; one sets
  // the first log's, wherever it stands.
  struct YearMark {
    int year;
    std::size_t logs_before;
  };
  std::vector<YearMark> years;
  // The year --jahr sets for the first call of log `index`, or nothing
  // where the count goes on from the log before.
  std::optional<int> YearOfLog(std::size_t index) const {
    if (years.size() == 1) {
      if (index == 0) return years.front().year;
      return std::nullopt;
    }
    for (const YearMark& mark : years) {
      if (mark.logs_before == index) return mark.year;
    }
    return std::nullopt;
  }
  // The outputs written to files (FileOutputKinds()), in the order given.
  std::vector<OutputRequest> outputs;
  bool summary = false;

  // The file of the output `option` asks for, or nothing.
  const std::string* OutputPath(std::string_view option) const {
    for (const OutputRequest& request : outputs) {
      if (request.kind->option == option) return &request.path;
    }
    return nullptr;
  }
  // Whether an output goes to standard output, which the listing then
  // leaves to it.
  bool OutputToStandardOutput() const {
    for (const OutputRequest& request : outputs) {
      if (request.path == "-") return true;
    }
    return false;
  }
  // --tarif, in the order given: "datum", the name of a tariff the tool
  // knows, or a tariff file. Without it: "datum" with --jahr, else the
  // tariff of 1996.
  std::vector<std::string> tariff_choices;
  // --anschluss: the line the calls were made on, where sheets price
  // analogue and ISDN lines apart.
  LineKind line_kind = LineKind::kAnalog;
  bool list_tariffs = false;  // --tarife
  std::string shown_tariff;   // --tarif-zeigen NAME
  // --zonen VORWAHL: the own area code, digits with or without the 0, for
  // a draft of durvo.cfg instead of a run.
  std::string zone_draft_code;
  ColourChoice colour = ColourChoice::kAuto;
  bool quiet = false;  // no warnings on standard error
  // --standort: the area code the calls were made from, with or without
  // its 0, one the table of local networks has; empty without.
  std::string own_area_code;
  // In the order given; "-" is standard input.
  std::vector<std::string> logs;
};

// The name that stands for standard input among the logs, and for
// standard output as an output's file.
inline constexpr std::string_view kStandardInputName = "-";
inline constexpr std::string_view kStandardOutputName = "-";

// Fills `options` from the arguments after the program name. Refuses an
// argument it cannot take, with a one-line German message.
Status ParseOptions(std::span<const std::string> arguments, Options& options);

// The German usage text for --help, naming `current_directory` as the
// place where durvo.cfg is looked for; its words in `form`, as every other
// text of the tool's own.
std::string UsageText(const std::string& current_directory, TextForm form);

}  // namespace durvo

#endif  // DURVO_DRIVER_OPTIONS_H_
