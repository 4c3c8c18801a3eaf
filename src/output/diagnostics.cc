#include "output/diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "calendar/calendar_date.h"
#include "log/scan_counts.h"
#include "output/output.h"
#include "output/tally.h"
#include "output/tariff_notes.h"
#include "platform/file_error.h"

namespace durvo {
namespace {

constexpr std::string_view kPrefix = "durvo2: ";
constexpr std::string_view kWarning = "durvo2: Warnung: ";
// Area codes named in the warning; the rest are counted.
constexpr std::size_t kCodesNamed = 10;

// The reason as a user reads it; a file that is no regular file says what
// it is instead.
std::string Reason(int error) {
  if (error == kNotRegularFile) {
    return "keine gewöhnliche Datei, sondern eine FIFO oder ein Gerät";
  }
  if (error == kDeviceNotLog) {
    return "keine gewöhnliche Datei, sondern ein Gerät";
  }
  return ErrorReason(error);
}

std::string KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kDirectory:
      return "ein Verzeichnis";
    case FileKind::kCharacterDevice:
      return "ein Gerät";
    case FileKind::kRegular:
    case FileKind::kBlockDevice:
    case FileKind::kOther:
      break;
  }
  return "eine FIFO, ein Socket oder ein Blockgerät";
}

// A log's name after "in" or "von", quoted: "der Standardeingabe".
std::string Dative(const LogFacts& log) {
  return log.standard_input ? log.Dative() : Quoted(log.name) + log.Together();
}

// " (Zeilen 12, 40, 77)", or nothing for logs taken together, whose lines
// are no one log's.
std::string LinesIn(const LogFacts& log, const LineList& lines) {
  if (log.members_together > 0) return {};
  return " (" + LinesNamed(lines) + ")";
}

std::string Line(std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  line += text;
  return line;
}

}  // namespace

void ReportNoLogGiven(Messages& errors) {
  errors.Line(Line(kPrefix,
                   "keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... "
                   "LOGDATEI... (Hilfe: durvo2 --help)"));
}

void ReportTableUnreadable(Messages& errors, const std::string& absolute_path,
                           int error) {
  errors.Line(Line(kPrefix, "die Vorwahltabelle " + Quoted(absolute_path) +
                                " lässt sich nicht lesen: " + Reason(error) +
                                ". Sie wird im aktuellen Verzeichnis gesucht, "
                                "nicht neben dem Programm."));
}

void ReportLogUnreadable(Messages& errors, const std::string& path, int error) {
  errors.Line(Line(kPrefix, "die Logdatei " + Quoted(path) +
                                " lässt sich nicht lesen: " + Reason(error) +
                                "."));
}

void ReportStandardInputUnreadable(Messages& errors, int error) {
  errors.Line(Line(kPrefix,
                   "die Standardeingabe lässt sich nicht als Logdatei "
                   "lesen: " +
                       Reason(error) + "."));
}

void ReportAbort(Messages& errors, std::string_view message) {
  errors.Line(Line(kPrefix, message));
}

void ReportBusy(Messages& errors) {
  errors.Line(Line(kPrefix,
                   "Ein anderer Lauf von durvo2 arbeitet gerade in diesem "
                   "Verzeichnis. Bitte warten, bis er fertig ist."));
}

void ReportLockUnavailable(Messages& errors, const std::string& directory,
                           int error) {
  errors.Line(Line(
      kPrefix,
      "das Verzeichnis " + Quoted(directory) +
          " lässt sich nicht für diesen Lauf sperren: " + ErrorReason(error) +
          ". Ohne die Sperre könnte ein zweiter Lauf hier in "
          "denselben Bericht schreiben; bitte dem Verzeichnis das "
          "Leserecht geben (chmod u+r)."));
}

void ReportRefused(Messages& errors, std::string_view text) {
  errors.Line(Line(kPrefix, text));
}

std::string IndexIsLinkText(std::string_view index_name) {
  return Quoted(index_name) +
         " ist ein symbolischer Link. Der Index wird nur als eigene Datei "
         "geschrieben, nie durch einen Link; bitte den Link entfernen.";
}

std::string OutputRefusalText(std::string_view role, const std::string& path,
                              const std::string& target, int error,
                              FileKind kind) {
  std::string file = std::string(role) + " " + Quoted(path);
  if (target != path) file += " (ein Link auf " + Quoted(target) + ")";
  if (error == kNotRegularFile) {
    return file + " ist keine gewöhnliche Datei, sondern " + KindName(kind) +
           "; durvo2 schreibt nur gewöhnliche Dateien.";
  }
  if (error == EEXIST) {
    return file +
           " ist nicht von durvo2 geschrieben und wird nicht ersetzt. "
           "Bitte einen anderen Namen angeben oder die Datei selbst "
           "entfernen.";
  }
  return file + " lässt sich nicht lesen (" + ErrorReason(error) +
         "); ob sie von durvo2 ist, bleibt offen, und sie wird nicht "
         "ersetzt.";
}

void ReportFileError(Messages& errors, const Status& failure) {
  errors.Line(Line(kPrefix, "Ein-/Ausgabefehler bei Datei " +
                                Quoted(failure.text()) + ": " +
                                ErrorReason(failure.error())));
  if (const std::optional<std::int64_t> whole = failure.whole_bytes()) {
    // The part of a piece the disk took could not be cut off again.
    errors.Line(
        Line(kPrefix, Quoted(failure.text()) + " ist nur bis Byte " +
                          std::to_string(*whole) +
                          " vollständig; dahinter steht ein unvollständiges "
                          "Stück, das nicht abgeschnitten werden konnte (" +
                          ErrorReason(failure.cut_error()) + ")."));
  }
  errors.Line(Line(kPrefix, "Laufzeitfehler 216"));
  errors.Flush();
}

void ReportListingLost(Messages& errors, int error) {
  errors.Line(Line(kPrefix, "Ein-/Ausgabefehler bei der Standardausgabe: " +
                                ErrorReason(error)));
  errors.Line(Line(kPrefix, "Laufzeitfehler 216"));
  errors.Flush();
}

namespace {

void ReportScanWarnings(Messages& errors, const LogFacts& log) {
  const ScanCounts& scan = log.scan;
  if (scan.indexed == 0 && scan.dropped == 0) {
    errors.Line(
        Line(kWarning, Quoted(log.name) + log.Together() +
                           " enthält keine einzige Anwahl mit "
                           "Verbindung (" +
                           std::to_string(scan.dial_outs) +
                           (scan.dial_outs == 1 ? " Anwahl" : " Anwahlen") +
                           " gelesen). Ist das das Log eines Mailers?"));
  }
  if (scan.dropped > 0 && log.members_together > 0) {
    errors.Line(Line(
        kWarning,
        std::to_string(scan.dropped) +
            (scan.dropped == 1 ? " Anwahl mit Verbindung ist in " +
                                     Dative(log) +
                                     " unvollständig und wurde nicht "
                                     "berechnet."
                               : " Anwahlen mit Verbindung sind in " +
                                     Dative(log) +
                                     " unvollständig und wurden nicht "
                                     "berechnet.")));
  } else if (scan.dropped > 0) {
    std::string text =
        scan.dropped == 1
            ? std::string(
                  "1 Anwahl mit Verbindung ist im Log unvollständig "
                  "und wurde nicht berechnet; sie steht in Zeile ")
            : std::to_string(scan.dropped) +
                  " Anwahlen mit Verbindung sind im Log unvollständig und "
                  "wurden nicht berechnet; die erste steht in Zeile ";
    text += std::to_string(scan.first_dropped_line.value_or(0)) + " von " +
            Dative(log) + ".";
    errors.Line(Line(kWarning, text));
  }
  if (const LineList& damaged = scan.damaged_durations; damaged.count > 0) {
    errors.Line(Line(
        kWarning,
        (damaged.count == 1
             ? "1 Anruf in " + Dative(log) +
                   " hat eine unlesbare Dauer und wurde"
             : std::to_string(damaged.count) + " Anrufe in " + Dative(log) +
                   " haben eine unlesbare Dauer und wurden") +
            " mit 0 s berechnet" + LinesIn(log, damaged) + "."));
  }
  if (const LineList& backward = scan.backward_dates; backward.count > 0) {
    errors.Line(Line(kWarning,
                     "in " + Dative(log) + " liegt das Datum von " +
                         (backward.count == 1
                              ? std::string("1 Anruf")
                              : std::to_string(backward.count) + " Anrufen") +
                         " vor dem des Anrufs davor" + LinesIn(log, backward) +
                         "; das Jahr wurde dort nicht weitergezählt."));
  }
}

// The file's own date is a hint, never a figure: it may have been copied
// or touched since. A file of this year may still be growing.
void ReportYearHints(Messages& errors, const LogFacts& log,
                     const RunFacts& run) {
  if (!log.modified_year || *log.modified_year >= run.current_year) return;
  const int file_year = *log.modified_year;
  // The year the first call of the log's argument would have, were the
  // log's last one of the file's year: a member of an archive is no
  // argument, and only a --jahr in front of its archive can be typed.
  // Standard input is "-" on the command line.
  const bool member = !log.standard_input && !log.given_as.empty() &&
                      log.given_as != log.name;
  const std::string& typed = member ? log.given_as : log.name;
  const std::string fitting =
      "--jahr " +
      std::to_string(file_year -
                     (member ? log.argument_turns : log.year_turns)) +
      " vor " +
      (log.standard_input || typed == "-" ? std::string("-") : Quoted(typed));
  if (!run.first_year) {
    if (file_year == kCalendarYear || file_year == kCalendarYear + 1) return;
    errors.Line(Line(kPrefix, "Hinweis: " + Quoted(log.name) + " wurde " +
                                  std::to_string(file_year) +
                                  " zuletzt geändert, die Anrufe darin wurden "
                                  "aber mit dem Kalender von 1996 berechnet. "
                                  "Stammt das Log aus jener Zeit, so passt: " +
                                  fitting + "."));
    return;
  }
  if (!log.last_year || *log.last_year == file_year) return;
  errors.Line(Line(kWarning,
                   "der letzte Anruf in " + Dative(log) + " wurde ins Jahr " +
                       std::to_string(*log.last_year) +
                       " gezählt, die Datei aber " + std::to_string(file_year) +
                       " zuletzt geändert. Fehlt ein Jahr? Dann "
                       "setzt " +
                       fitting + " das Jahr des ersten Anrufs " +
                       (member ? "im Archiv." : "darin.")));
}

}  // namespace

void ReportWarnings(Messages& errors, const RunFacts& run) {
  const Tally& tally = *run.tally;
  for (const LogFacts& log : run.logs) {
    ReportScanWarnings(errors, log);
    ReportYearHints(errors, log, run);
  }
  if (tally.missing_area_code_calls() > 0) {
    const std::vector<Tally::Keyed> codes = tally.MissingCodes();
    std::string text =
        std::to_string(tally.missing_area_code_calls()) +
        (tally.missing_area_code_calls() == 1 ? " Anruf wurde"
                                              : " Anrufe wurden") +
        " nicht berechnet, weil die Vorwahl in durvo.cfg fehlt: ";
    const std::size_t named = std::min(codes.size(), kCodesNamed);
    for (std::size_t i = 0; i < named; ++i) {
      text += (i > 0 ? ", " : "") + errors.LogText(codes[i].key);
    }
    if (codes.size() > named) {
      text += " und " +
              std::string(tally.missing_codes_complete() ? "" : "mehr als ") +
              std::to_string(codes.size() - named) + " weitere";
    }
    errors.Line(Line(kWarning, text + "."));
  }
  // An estimate is said, never left to be found.
  for (const std::string& text : EstimateTexts(tally)) {
    errors.Line(Line(kWarning, text));
  }
  if (!run.selection_options.empty() && tally.calls() == 0) {
    errors.Line(Line(kWarning, "die Auswahl " + Quoted(run.selection_options) +
                                   " enthält keinen einzigen Anruf."));
  }
  errors.Flush();
}

}  // namespace durvo
