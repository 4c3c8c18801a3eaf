#ifndef DURVO_OUTPUT_OUTPUT_H_
#define DURVO_OUTPUT_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "calendar/calendar_date.h"
#include "charging/tariff.h"
#include "log/scan_counts.h"
#include "zones/area_code_index.h"
#include "zones/network_centres.h"

namespace durvo {

class Tally;
struct CallOutcome;

// A log of the run as the scan found it: a log given, or a member of a
// packed one. How the outputs name it, what its scan saw, the dates its
// calls were counted with, and what the driver reads its calls by. The one
// description of a log, from the scan to every output.
struct LogFacts {
  std::string name;  // the path as given, or "die Standardeingabe"
  bool standard_input = false;
  ScanCounts scan;
  // Its first and its last call's day, in the year each was counted into,
  // and the time of day each call's Mailing line shows, in seconds, where
  // a clock shows one.
  std::optional<CalendarDate> first_day;
  std::optional<CalendarDate> last_day;
  std::optional<std::uint32_t> first_time;
  std::optional<std::uint32_t> last_time;
  // The year its last call was counted into, and how often its own dates
  // turn the year.
  std::optional<int> last_year;
  int year_turns = 0;
  // The year the file was last written, for a regular file, or as its
  // archive keeps it for a member.
  std::optional<int> modified_year;
  // The argument it came from, as given: the log itself, or the archive
  // a member was packed in ("-" for standard input). A --jahr stands in
  // front of it, and dates its first log; how often the dates turn the
  // year from there to this log's last call.
  std::string given_as;
  int argument_turns = 0;

  // Where an archive holds more logs than a run lists one by one: how many
  // of its members this one stands for, taken together (0: it is one log;
  // its scan then names no lines), and whether members of its archive are
  // listed before it.
  std::int64_t members_together = 0;
  bool after_listed_members = false;

  // Its argument's place among the logs given, and whether it is the first
  // log that argument gave (an archive's first member): a --jahr goes by
  // the logs given.
  std::size_t argument = 0;
  bool first_of_argument = true;
  // The row of the log format that reads it (driver/log_formats.h).
  std::size_t format = 0;

  // The SHA-256 of its content as read (a packed log's unpacked bytes), 64
  // hexadecimal digits; empty where the run had no need to know it.
  std::string digest;
  // A log whose calls are not counted again: its content is that of an
  // earlier log of the run (the one at `same_as` in RunFacts::logs), whose
  // calls the run passes over.
  enum class Skipped : std::uint8_t { kNo, kSameAsEarlier };
  Skipped skipped = Skipped::kNo;
  std::size_t same_as = 0;
  // The database of --sqlite holds it already: the run counts it as ever,
  // and the database takes none of it.
  bool in_database = false;

  // As the outputs show it: its name, or for members taken together the
  // archive's with how many ("logs.tgz (998000 weitere Dateien)").
  std::string Shown() const { return name + Together(); }
  // " (998000 weitere Dateien)" for members taken together, else nothing.
  std::string Together() const;
  // The name after "in" or "von": "der Standardeingabe".
  std::string Dative() const {
    return standard_input ? "der Standardeingabe" : Shown();
  }
  // "20.09.1994 bis 15.03.1995", the days its calls were counted with;
  // empty without a date. Shown after the name and ": ".
  std::string Dates() const;
};

// "Zeile 12" or "Zeilen 12, 40, 77", and `more` behind them where the
// list holds more lines than it names.
std::string LinesNamed(const LineList& lines, std::string_view more = ", …");

// Two logs of the run whose calls span days in common: their places in
// RunFacts::logs, the one given first first, and the days they share.
struct LogOverlap {
  std::size_t first = 0;
  std::size_t second = 0;
  CalendarDate from;
  CalendarDate to;
};

// The pairs of logs whose days overlap: the first ones by the day their
// overlap begins, and how many more there are.
struct LogOverlaps {
  std::vector<LogOverlap> named;
  std::int64_t more = 0;
};

// What every output is told of the whole run once every call is in.
struct RunFacts {
  std::vector<LogFacts> logs;  // in the order given
  ScanCounts scan;             // all logs whose calls were counted
  // With --jahr, where the years of the logs are known: the logs whose
  // days overlap another's.
  LogOverlaps overlaps;
  // With --jahr: the calendar years of the calls looked at.
  std::optional<int> first_year;
  std::optional<int> last_year;
  // The year the run is made in, by the clock.
  int current_year = 0;
  // --month, --von, --bis as the listing notes them; empty without.
  std::string selection;
  // The same as options the user can type again, the tool's own text
  // ("--month Dez --von 01.03.", "--month 1995-12"); empty without.
  std::string selection_options;
  // The tariffs that may price the run's calls, in order of first days;
  // whether --tarif chose them.
  std::vector<const Tariff*> tariffs_in_force;
  bool tariffs_chosen = false;
  // The lines of durvo.cfg, as last read, that match no area code as
  // they stand.
  TableLineFaults table_faults;
  // Where the calls were made from, by which a missing area code is told
  // its distance: --standort, or the code under CITY nearest to the others
  // there; nullptr where neither is known.
  const NetworkCentre* own_network = nullptr;
  // Every call looked at, by zone, month and number, and the total: the
  // one sum of the run.
  const Tally* tally = nullptr;
};

// One of the run's outputs: the report, the console listing, the summary,
// or one written to a file the user names (output/file_output.h). Made at
// start-up, told of every call the run looks at, in index order, and
// finished with the run's facts and totals. An output that is never
// finished is discarded: a file under a temporary name goes, an earlier
// file of its name stays.
class Output {
 public:
  virtual ~Output() = default;
  // Told of the run's logs once they are scanned, before the first call:
  // an output that keeps what earlier runs wrote marks those it holds
  // already (LogFacts::in_database), which the run then names.
  virtual void Begin(std::span<LogFacts> logs) { static_cast<void>(logs); }
  virtual Status Add(const CallOutcome& outcome) = 0;
  virtual Status Finish(const RunFacts& run) = 0;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_OUTPUT_H_
