#include "driver/program.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_columns.h"
#include "base/month.h"
#include "base/run_abort.h"
#include "platform/file_error.h"
#include "platform/run_lock.h"
#include "driver/call_outcome.h"
#include "driver/csv_export.h"
#include "driver/dispatch.h"
#include "driver/file_names.h"
#include "driver/summary.h"
#include "log/extract_calls.h"
#include "log/log_columns.h"
#include "log/read_call_record.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

// Nine rising and falling tones, twice: at the start and at the end.
constexpr std::array<Tone, 18> kSignalTune = {{
    {220, 200}, {230, 200}, {240, 200}, {250, 200}, {260, 200}, {250, 200},
    {240, 200}, {230, 200}, {220, 200}, {220, 200}, {230, 200}, {240, 200},
    {250, 200}, {260, 200}, {250, 200}, {240, 200}, {230, 200}, {220, 200},
}};

constexpr std::array<std::string_view, 4> kReportHeader = {
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
};

void ShowNoLogGiven(Console& console) {
  console.EndLine();
  console.SetColour(kLightRed);
  console.Write(
      "Keine Logdatei angegeben! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG");
  console.EndLine();
  console.SetColour(kLightGrey);
  console.EndLine();
}

void ShowConfigMissing(Console& console) {
  console.SetColour(kLightRed);
  console.Write(
      "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE "
      "vorhanden sein!");
  console.EndLine();
  console.SetColour(kWhite);
}

void ShowLogNotFound(Console& console) {
  console.EndLine();
  console.SetColour(kLightRed);
  console.Write(
      "Logdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG");
  console.EndLine();
  console.EndLine();
  console.SetColour(kWhite);
  console.EndLine();
}

void ShowAbort(Console& console, const RunAbort& abort) {
  console.EndLine();
  console.SetColour(kLightRed);
  console.Write(abort.what());
  console.EndLine();
  console.SetColour(kWhite);
}

// What the options add to a run: a month to keep to, a CSV export and a
// summary. None of them changes the report.
struct Extras {
  Extras(const Options& options_in, FileSystem& file_system)
      : options(options_in), csv(file_system) {}

  const Options& options;
  CsvExport csv;
  Summary summary;
};

// Whether the call begun on `mailing_line` is one the run is to look at.
bool InSelectedMonth(const Extras& extras, std::string_view mailing_line) {
  if (!extras.options.month) return true;
  return Columns(mailing_line, log_columns::kMonth, 3) ==
         kMonthAbbreviations[*extras.options.month - 1];
}

// Start-up: the three checks and the report header. Returns false when a
// check failed and its message has been shown.
bool StartUp(CallState& state, Extras& extras) {
  const std::vector<std::string>& arguments = extras.options.operands;
  Console& console = state.console;
  if (arguments.empty()) {
    ShowNoLogGiven(console);
    return false;
  }
  state.ConfigFile.Bind(state.ConfigFileName.str());
  if (state.ConfigFile.OpenForReadingWithResult() != 0) {
    ShowConfigMissing(console);
    return false;
  }
  state.ConfigFile.Close();
  CheckAreaCodeTable(state);  // before the report is touched

  state.LogFile.Bind(arguments.front());
  if (state.LogFile.OpenForReadingWithResult() != 0) {
    ShowLogNotFound(console);
    return false;
  }
  // A CSV file that cannot be created ends the run before the report is
  // touched.
  if (extras.options.csv_path) extras.csv.Create(*extras.options.csv_path);

  state.ReportFile.Bind(state.ReportFileName.str());
  state.ReportFile.CreateOrReplace();
  for (std::string_view line : kReportHeader) {
    state.ReportFile.Write(line);
    state.ReportFile.EndLine();
  }
  state.ReportFile.Write(" ");
  state.ReportFile.EndLine();
  // The report stays open to its total line; every entry goes out as one
  // piece, so it is whole up to the last finished call at any moment.
  state.ReportFile.Commit();

  console.Write("Einen Augenblick Geduld... der Index wird aufgebaut");
  console.EndLine();
  // A report of one month must never pass for one of the whole log.
  if (extras.options.month) {
    console.Write("Nur die Anrufe aus dem Monat ");
    console.Write(kMonthAbbreviations[*extras.options.month - 1]);
    console.Write(" (--month).");
    console.EndLine();
  }
  return true;
}

void ChargeAllCalls(CallState& state, Extras& extras) {
  // Outcomes are taken only for the outputs that need them: a plain run
  // does no work beyond its report and listing.
  const bool observed = extras.csv.is_open() || extras.options.summary;
  ExtractCalls(state);
  state.IndexFile.Bind(state.IndexFileName.str());
  state.IndexFile.OpenForReading();
  state.TotalCost = 0;
  state.Zone = kNoZone;
  while (!state.IndexFile.AtEnd()) {
    state.CallCost = 0;
    ReadCallRecord(state);
    // Another month's call is passed over as if the log did not hold it.
    if (!InSelectedMonth(extras, state.MailingLine)) continue;
    LookUpZone(state);
    state.ZoneName.clear();
    state.DayTypeName.clear();
    if (!observed) {
      DispatchCall(state);
    } else {
      CallOutcome outcome = BeforeDispatch(state);
      DispatchCall(state);
      AfterDispatch(state, outcome);
      if (extras.csv.is_open()) extras.csv.Add(outcome);
      if (extras.options.summary) extras.summary.Add(outcome);
    }
    state.TotalCost += state.CallCost;
    state.CallCost = 0;
  }
}

void WriteTotal(CallState& state) {
  state.ReportFile.Write(" ");
  state.ReportFile.EndLine();
  state.ReportFile.Write("Die Gesamtkosten betragen --->  ");
  state.ReportFile.WriteNumber(state.TotalCost, 4, 2);
  state.ReportFile.Write(" DM");
  state.ReportFile.EndLine();

  Console& console = state.console;
  console.Write(
      "Die Gesamtkosten betragen --------------------------------->  ");
  console.WriteNumber(state.TotalCost, 4, 2);
  console.Write(" DM");
  console.EndLine();
  console.EndLine();

  state.ReportFile.Close();
  state.IndexFile.Close();
}

// Leaves the index empty (and existing), plays the tune and waits for the
// user to take notice.
void CloseRun(CallState& state, TonePlayer& tone_player) {
  state.IndexFile.Bind(state.IndexFileName.str());
  state.IndexFile.CreateOrReplace();
  state.IndexFile.Close();
  state.console.EndLine();
  tone_player.Play(kSignalTune);
  state.console.WaitForEnter();
}

int Run(CallState& state, TonePlayer& tone_player, const Options& options) {
  Extras extras(options, state.file_system);
  state.ReportFileName = kReportFileName;
  state.IndexFileName = kIndexFileName;
  state.ConfigFileName = kConfigFileName;
  // Before anything touches the index or the report: a second run in this
  // directory would share both.
  RunLock lock(state.file_system);
  if (!lock.TryAcquire(state.IndexFileName.str())) {
    std::fprintf(stderr,
                 "Ein anderer Lauf von durvo2 arbeitet gerade in diesem "
                 "Verzeichnis. Bitte warten, bis er fertig ist.\n");
    return kExitUsageOrInput;
  }
  state.console.Clear();
  tone_player.Play(kSignalTune);

  int status = kExitOk;
  try {
    if (StartUp(state, extras)) {
      ChargeAllCalls(state, extras);
      WriteTotal(state);
      if (extras.csv.is_open()) extras.csv.Close();
      if (options.summary) extras.summary.Show(state.console);
    } else {
      status = kExitUsageOrInput;
    }
  } catch (const RunAbort& abort) {
    ShowAbort(state.console, abort);
    status = kExitUsageOrInput;
  }
  CloseRun(state, tone_player);
  return status;
}

void ReportRuntimeError(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "Ein-/Ausgabefehler bei %s: %s\n", what.c_str(),
               reason.c_str());
  std::fprintf(stderr, "Laufzeitfehler %d\n", FileError::kExitCode);
}

}  // namespace

int RunProgram(CallState& state, TonePlayer& tone_player,
               std::span<const std::string> arguments) {
  Options options;
  options.operands.assign(arguments.begin(), arguments.end());
  return RunProgram(state, tone_player, options);
}

int RunProgram(CallState& state, TonePlayer& tone_player,
               const Options& options) {
  int status = kExitOk;
  try {
    status = Run(state, tone_player, options);
  } catch (const FileError& error) {
    state.console.Flush();  // the listing so far comes before the message
    ReportRuntimeError("Datei " + error.path(), error.reason());
    return FileError::kExitCode;
  }
  // A listing nobody could receive stops the listing, not the run. A
  // reader that went away on purpose (`| head`) is no failure.
  if (const int error = state.console.OutputError();
      error != 0 && error != EPIPE) {
    ReportRuntimeError("der Standardausgabe", ErrorReason(error));
    return FileError::kExitCode;
  }
  return status;
}

}  // namespace durvo
