#ifndef DURVO_DRIVER_RUN_H_
#define DURVO_DRIVER_RUN_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "charging/tariff_book.h"
#include "driver/area_code_file.h"
#include "driver/charge_calls.h"
#include "driver/index_file.h"
#include "driver/log_source.h"
#include "driver/options.h"
#include "driver/own_files.h"
#include "driver/program.h"
#include "output/file_output.h"
#include "output/listing.h"
#include "output/output.h"
#include "output/report.h"
#include "output/tally.h"
#include "platform/atomic_file.h"
#include "platform/file_handle.h"

namespace durvo {

// An output written to a file the user names, and where that file lands.
struct FileOutputOf {
  const FileOutputKind* kind;
  std::string path;  // as given; "-" is standard output
  OutputTarget target;
  std::unique_ptr<FileOutput> output;
};

// The outputs of a run: the report and the listing, always; those written
// to files the user names; the summary with --summary. `all` lists them
// in the order they are told of each call and finished.
struct RunOutputs {
  // `targets`: where each file output of `options` lands.
  RunOutputs(const RunEnvironment& environment, const Options& options,
             std::vector<OutputTarget> targets);
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;

  Report report;
  Listing listing;
  std::vector<FileOutputOf> files;
  std::unique_ptr<Output> summary;
  std::vector<Output*> all;
};

// A run, once it holds its directory's lock, to its closing steps. Its
// files, the table and the outputs are its own; start-up makes them ready,
// then the stages take what each needs: the scan turns the logs given into
// the logs it scanned (scan_logs.h), the charge goes through the index call
// by call (charge_calls.h), and the finish hands every output the run's
// facts. The closing steps leave the index empty. Nothing of a single call.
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
  // closing steps; `phase` says what the run was doing when it ended. The
  // index that cannot be had ends the run before it begins. Once it has
  // begun, a failure that stops it (exit status 1) has been said, and the
  // closing steps have run; any other ends it at once, and a refusal has
  // touched nothing.
  Status Execute(Phase& phase);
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

  // run.cc: the finish and the closing steps.
  RunFacts Facts(std::vector<LogFacts> logs, const Tally& tally,
                 const YearsLookedAt& years) const;
  // `refused`: an output could not take its file at the end, and has said
  // so.
  Status Finish(const RunFacts& facts, bool& refused);
  void ReportWarnings(const RunFacts& facts) const;
  Status CloseRun();

  const RunEnvironment& environment_;
  const Options& options_;
  OwnFiles own_files_;
  IndexFile index_;
  AreaCodeFile area_codes_;
  TariffBook& tariffs_;
  std::vector<std::unique_ptr<LogSource>> logs_;  // as given
  RunOutputs outputs_;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_RUN_H_
