#include "output/diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "log/scan_counts.h"
#include "output/tally.h"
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
    return "keine gewoehnliche Datei, sondern eine FIFO oder ein Geraet";
  }
  return ErrorReason(error);
}

std::string KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kDirectory:
      return "ein Verzeichnis";
    case FileKind::kCharacterDevice:
      return "ein Geraet";
    case FileKind::kRegular:
    case FileKind::kOther:
      break;
  }
  return "eine FIFO, ein Socket oder ein Blockgeraet";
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
  errors.Line(Line(kPrefix, "die Vorwahltabelle " + absolute_path +
                                " laesst sich nicht lesen: " + Reason(error) +
                                ". Sie wird im aktuellen Verzeichnis gesucht, "
                                "nicht neben dem Programm."));
}

void ReportLogUnreadable(Messages& errors, const std::string& path, int error) {
  errors.Line(Line(kPrefix, "die Logdatei " + path +
                                " laesst sich nicht lesen: " + Reason(error) +
                                "."));
}

void ReportStandardInputUnreadable(Messages& errors, int error) {
  errors.Line(Line(kPrefix,
                   "die Standardeingabe laesst sich nicht als Logdatei "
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
      "das Verzeichnis " + directory +
          " laesst sich nicht fuer diesen Lauf sperren: " + ErrorReason(error) +
          ". Ohne die Sperre koennte ein zweiter Lauf hier in "
          "denselben Bericht schreiben; bitte dem Verzeichnis das "
          "Leserecht geben (chmod u+r)."));
}

void ReportRefused(Messages& errors, std::string_view text) {
  errors.Line(Line(kPrefix, text));
}

std::string IndexIsLinkText(std::string_view index_name) {
  return std::string(index_name) +
         " ist ein symbolischer Link. Der Index wird nur als eigene Datei "
         "geschrieben, nie durch einen Link; bitte den Link entfernen.";
}

std::string OutputRefusalText(std::string_view role, const std::string& path,
                              const std::string& target, int error,
                              FileKind kind) {
  std::string file = std::string(role) + " " + path;
  if (target != path) file += " (ein Link auf " + target + ")";
  if (error == kNotRegularFile) {
    return file + " ist keine gewoehnliche Datei, sondern " + KindName(kind) +
           "; durvo2 schreibt nur gewoehnliche Dateien.";
  }
  if (error == EEXIST) {
    return file +
           " ist nicht von durvo2 geschrieben und wird nicht ersetzt. "
           "Bitte einen anderen Namen angeben oder die Datei selbst "
           "entfernen.";
  }
  return file + " laesst sich nicht lesen (" + ErrorReason(error) +
         "); ob sie von durvo2 ist, bleibt offen, und sie wird nicht "
         "ersetzt.";
}

void ReportFileError(Messages& errors, const Status& failure) {
  errors.Line(Line(kPrefix, "Ein-/Ausgabefehler bei Datei " + failure.text() +
                                ": " + ErrorReason(failure.error())));
  if (const std::optional<std::int64_t> whole = failure.whole_bytes()) {
    // The part of a piece the disk took could not be cut off again.
    errors.Line(
        Line(kPrefix, failure.text() + " ist nur bis Byte " +
                          std::to_string(*whole) +
                          " vollstaendig; dahinter steht ein unvollstaendiges "
                          "Stueck, das nicht abgeschnitten werden konnte (" +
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

void ReportScanWarnings(Messages& errors, std::string_view log_path,
                        const ScanCounts& scan) {
  if (scan.indexed == 0 && scan.dropped == 0) {
    errors.Line(
        Line(kWarning, std::string(log_path) +
                           " enthaelt keine einzige Anwahl mit Verbindung (" +
                           std::to_string(scan.dial_outs) +
                           (scan.dial_outs == 1 ? " Anwahl" : " Anwahlen") +
                           " gelesen). Ist das das Log eines Mailers?"));
  }
  if (scan.dropped > 0) {
    std::string text =
        scan.dropped == 1
            ? std::string(
                  "1 Anwahl mit Verbindung ist im Log unvollstaendig "
                  "und wurde nicht berechnet; sie steht in Zeile ")
            : std::to_string(scan.dropped) +
                  " Anwahlen mit Verbindung sind im Log unvollstaendig und "
                  "wurden nicht berechnet; die erste steht in Zeile ";
    text += std::to_string(scan.first_dropped_line.value_or(0)) + " von " +
            std::string(log_path) + ".";
    errors.Line(Line(kWarning, text));
  }
}

}  // namespace

void ReportWarnings(Messages& errors, std::span<const ScannedLog> logs,
                    const Tally& tally) {
  for (const ScannedLog& log : logs)
    ReportScanWarnings(errors, log.name, log.scan);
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
  errors.Flush();
}

}  // namespace durvo
