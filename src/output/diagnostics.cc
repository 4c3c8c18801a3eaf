#include "output/diagnostics.h"

#include <algorithm>
#include <ostream>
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

}  // namespace

void ReportNoLogGiven(std::ostream& errors) {
  errors << kPrefix
         << "keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... "
            "LOGDATEI... (Hilfe: durvo2 --help)\n";
}

void ReportTableUnreadable(std::ostream& errors,
                           const std::string& absolute_path, int error) {
  errors << kPrefix << "die Vorwahltabelle " << absolute_path
         << " laesst sich nicht lesen: " << Reason(error)
         << ". Sie wird im aktuellen Verzeichnis gesucht, nicht neben dem "
            "Programm.\n";
}

void ReportLogUnreadable(std::ostream& errors, const std::string& path,
                         int error) {
  errors << kPrefix << "die Logdatei " << path
         << " laesst sich nicht lesen: " << Reason(error) << ".\n";
}

void ReportAbort(std::ostream& errors, std::string_view message) {
  errors << kPrefix << message << "\n";
}

void ReportBusy(std::ostream& errors) {
  errors << kPrefix
         << "Ein anderer Lauf von durvo2 arbeitet gerade in diesem "
            "Verzeichnis. Bitte warten, bis er fertig ist.\n";
}

void ReportClash(std::ostream& errors, std::string_view clash) {
  errors << kPrefix << clash << "\n";
}

void ReportFileError(std::ostream& errors, const FileError& error) {
  errors << kPrefix << "Ein-/Ausgabefehler bei Datei " << error.path() << ": "
         << error.reason() << "\n";
  if (const std::optional<std::int64_t> whole = error.whole_bytes()) {
    // The part of a piece the disk took could not be cut off again.
    errors << kPrefix << error.path() << " ist nur bis Byte " << *whole
           << " vollstaendig; dahinter steht ein unvollstaendiges Stueck, "
              "das nicht abgeschnitten werden konnte ("
           << ErrorReason(error.cut_error()) << ").\n";
  }
  errors << kPrefix << "Laufzeitfehler " << FileError::kExitCode << "\n";
  errors.flush();
}

void ReportListingLost(std::ostream& errors, int error) {
  errors << kPrefix
         << "Ein-/Ausgabefehler bei der Standardausgabe: " << ErrorReason(error)
         << "\n"
         << kPrefix << "Laufzeitfehler " << FileError::kExitCode << "\n";
  errors.flush();
}

namespace {

void ReportScanWarnings(std::ostream& errors, std::string_view log_path,
                        const ScanCounts& scan) {
  if (scan.indexed == 0 && scan.dropped == 0) {
    errors << kWarning << log_path
           << " enthaelt keine einzige Anwahl mit Verbindung ("
           << scan.dial_outs << (scan.dial_outs == 1 ? " Anwahl" : " Anwahlen")
           << " gelesen). Ist das das Log eines Mailers?\n";
  }
  if (scan.dropped > 0) {
    errors << kWarning;
    if (scan.dropped == 1) {
      errors << "1 Anwahl mit Verbindung ist im Log unvollstaendig und wurde "
                "nicht berechnet; sie steht in Zeile ";
    } else {
      errors << scan.dropped
             << " Anwahlen mit Verbindung sind im Log unvollstaendig und "
                "wurden nicht berechnet; die erste steht in Zeile ";
    }
    errors << scan.first_dropped_line.value_or(0) << " von " << log_path
           << ".\n";
  }
}

}  // namespace

void ReportWarnings(std::ostream& errors, std::span<const ScannedLog> logs,
                    const Tally& tally) {
  for (const ScannedLog& log : logs)
    ReportScanWarnings(errors, log.name, log.scan);
  if (tally.missing_area_code_calls() > 0) {
    const std::vector<Tally::Keyed> codes = tally.MissingCodes();
    errors << kWarning << tally.missing_area_code_calls()
           << (tally.missing_area_code_calls() == 1 ? " Anruf wurde"
                                                    : " Anrufe wurden")
           << " nicht berechnet, weil die Vorwahl in durvo.cfg fehlt: ";
    const std::size_t named = std::min(codes.size(), kCodesNamed);
    for (std::size_t i = 0; i < named; ++i) {
      errors << (i > 0 ? ", " : "") << codes[i].key;
    }
    if (codes.size() > named) {
      errors << " und " << (tally.missing_codes_complete() ? "" : "mehr als ")
             << codes.size() - named << " weitere";
    }
    errors << ".\n";
  }
  errors.flush();
}

}  // namespace durvo
