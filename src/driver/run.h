#ifndef DURVO_DRIVER_RUN_H_
#define DURVO_DRIVER_RUN_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_type.h"
#include "driver/file_names.h"
#include "driver/options.h"
#include "driver/own_files.h"
#include "driver/program.h"
#include "log/scan_counts.h"
#include "output/csv_export.h"
#include "output/html_page.h"
#include "output/listing.h"
#include "output/report.h"
#include "output/tally.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"
#include "zones/area_code_table.h"

namespace durvo {

// One log of the run, in the order given.
struct LogSource {
  LogSource(FileSystem& file_system, std::string name_in)
      : name(std::move(name_in)), file(file_system) {}

  bool standard_input() const { return name == kStandardInputName; }
  // As the messages name it.
  std::string shown_name() const {
    return standard_input() ? "die Standardeingabe" : name;
  }

  std::string name;  // as given; "-" is standard input
  TextFile file;
  ScanCounts scan;  // what the scan saw of its dial-outs
};

// What a run holds from its start to its closing steps: the files, the
// area-code table, the calendar, the outputs and the total. Nothing of a
// single call.
struct Run {
  Run(const RunEnvironment& environment_in, const Options& options_in)
      : environment(environment_in),
        options(options_in),
        index(environment.file_system, std::string(kIndexFileName)),
        area_codes(environment.file_system, std::string(kConfigFileName)),
        report(environment.file_system, std::string(kReportFileName)),
        listing(environment.console),
        csv(environment.file_system, options.csv_path.value_or("")),
        page(environment.file_system, options.html_path.value_or("")),
        tally(/*detailed=*/options.summary || options.html_path.has_value(),
              /*by_year=*/options.year.has_value()) {
    for (const std::string& log : options.logs) {
      logs.push_back(std::make_unique<LogSource>(environment.file_system, log));
    }
  }

  const RunEnvironment& environment;
  const Options& options;
  std::vector<std::unique_ptr<LogSource>> logs;
  TextFile index;  // one descriptor from the lock to the closing steps
  AreaCodeTable area_codes;
  Calendar calendar;
  // Every file the run reads or writes, once open, by identity.
  OwnFiles own_files;
  Report report;
  Listing listing;
  CsvExport csv;  // open with --csv only
  HtmlPage page;  // made with --html only
  // Where the CSV and the page land, as start-up found it.
  OutputTarget csv_target;
  OutputTarget page_target;
  Tally tally;    // for the summary, the page and the warnings
  double total_cost = 0;
  // With --jahr: the first and the last calendar year of the calls the run
  // looked at.
  std::optional<int> first_year;
  std::optional<int> last_year;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_RUN_H_
