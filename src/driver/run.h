#ifndef DURVO_DRIVER_RUN_H_
#define DURVO_DRIVER_RUN_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "calendar/calendar_date.h"
#include "calendar/day_type.h"
#include "charging/tariff_book.h"
#include "driver/area_code_file.h"
#include "driver/index_file.h"
#include "driver/options.h"
#include "driver/own_files.h"
#include "driver/program.h"
#include "log/scan_counts.h"
#include "output/file_output.h"
#include "output/listing.h"
#include "output/output.h"
#include "output/report.h"
#include "output/tally.h"
#include "platform/atomic_file.h"
#include "platform/file_handle.h"
#include "platform/private_directory.h"

namespace durvo {

// One log of the run, in the order given.
struct LogSource {
  LogSource(FileSystem& file_system, std::string name_in)
      : name(std::move(name_in)), file(file_system) {}
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  bool standard_input() const { return name == kStandardInputName; }
  // As the messages name it.
  std::string shown_name() const {
    return standard_input() ? "die Standardeingabe" : name;
  }

  std::string name;  // as given; "-" is standard input; "ARCHIVE:MEMBER"
  // A packed log that can be read once only, copied for the start-up check
  // and the scan; it goes after `file`, which is read from it.
  std::unique_ptr<PrivateDirectory> copy;
  FileHandle file;
  // The first bytes of a log that can be read once only, read by the
  // start-up check, and not packed: where its scan begins.
  std::optional<std::string> head;
  // The place of the log, or of the archive it was packed in, among the
  // logs given, and whether it is the first log that place gave: --jahr
  // goes by the logs given.
  std::size_t argument = 0;
  bool first_of_argument = true;
  // The row of the log format that reads it (LogFormats()), for its scan
  // and its calls.
  std::size_t format = 0;
  ScanCounts scan;  // what the scan saw of its dial-outs
  // When the file was last written (seconds since 1970): a regular file's.
  std::optional<std::int64_t> modified;
  // Its first and its last call's day, in the year each was counted into;
  // the year of its last call; how often its dates turn the year.
  std::optional<CalendarDate> first_day;
  std::optional<CalendarDate> last_day;
  std::optional<int> last_year;
  int year_turns = 0;
  // How often the dates turn the year from the first call of its argument
  // (its archive's first member) to its last call.
  int argument_turns = 0;
  // For the members of an archive beyond the logs a run keeps one by one,
  // taken together (those of one format; a member of another begins an
  // entry of its own): how many, and whether some of the archive's are
  // kept or taken together before them.
  std::int64_t members_together = 0;
  bool after_listed_members = false;
};

// How many logs a run keeps one by one, each with its own facts. An archive
// may hold a million members; those beyond are taken together, one entry
// per archive, so that memory does not grow with them.
inline constexpr std::size_t kLogsKeptOneByOne = 2000;

// An output written to a file the user names, and where that file lands.
struct FileOutputOf {
  const FileOutputKind* kind;
  std::string path;  // as given; "-" is standard output
  OutputTarget target;
  std::unique_ptr<FileOutput> output;
};

// A run, once it holds its directory's lock, to its closing steps. The
// files, the table, the outputs and what each log's scan saw are its own;
// start-up makes them ready, the calls add up in its tally, and the closing
// steps leave the index empty. Nothing of a single call.
class Run {
 public:
  // `targets`: where each output of `options` lands, as the checks before
  // the lock found it.
  // `tariffs`: what prices the calls, which the run outlives.
  Run(const RunEnvironment& environment, const Options& options,
      TariffBook& tariffs, std::vector<OutputTarget> targets);
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Start-up, the scan of every log, one pass per call, the totals and the
  // closing steps. Stopped: a start-up check or the table failed, and the
  // closing steps have run. Refused: the run touched nothing. A file
  // failure ends the run at once.
  Status Execute();
  // The first failed write of an output given "-", which stopped that
  // output but not the run: the system's error number, or 0.
  int StandardOutputError() const;

 private:
  // start_up.cc: the checks, and every output made ready.
  Status StartUp();
  Status CheckTable();
  Status CheckLogs();
  Status CheckLogsReadOnce();
  Status CheckPacked(LogSource& log);
  Status KeepInTemporaryFile(LogSource& log, std::string_view head);
  Status PrepareOutputs();
  Status PrepareReplacement(FileOutputOf& file_output);
  // Joins an open file to the run's own files.
  Status Join(std::string name, const FileHandle& file);
  // Looks once more at where an output lands before its file is made
  // (`follow_path`: its links followed anew) or renamed.
  Status RecheckTarget(FileOutputOf& file_output, bool follow_path);

  // charge_calls.cc: the scan, and one pass per call.
  Status ScanLogs();
  // Scans each member of the packed log `log`, a log of its own, into
  // `scanned`.
  Status ScanMembers(LogSource& log, std::string head,
                     std::vector<std::unique_ptr<LogSource>>& scanned);
  Status ChargeAllCalls();

  // run.cc
  Status Finish();
  RunFacts Facts() const;
  void ReportWarnings(const RunFacts& facts) const;
  Status CloseRun();

  const RunEnvironment& environment_;
  const Options& options_;
  OwnFiles own_files_;
  IndexFile index_;
  AreaCodeFile area_codes_;
  Calendar calendar_;
  TariffBook& tariffs_;
  std::vector<std::unique_ptr<LogSource>> logs_;
  Report report_;
  Listing listing_;
  std::vector<FileOutputOf> file_outputs_;
  std::unique_ptr<Output> summary_;  // with --summary only
  // Every output, in the order they are told of each call and finished.
  std::vector<Output*> outputs_;
  Tally tally_;  // the run's one sum, and what the summaries show
  // With --jahr: the first and the last calendar year of the calls the run
  // looked at.
  std::optional<int> first_year_;
  std::optional<int> last_year_;
  // An output that may not replace what came to stand where it lands.
  bool outputs_refused_ = false;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_RUN_H_
