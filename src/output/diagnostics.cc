#include "output/diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "calendar/calendar_date.h"
#include "calendar/holidays.h"
#include "log/scan_counts.h"
#include "output/output.h"
#include "output/tally.h"
#include "output/tariff_notes.h"
#include "platform/file_error.h"
#include "zones/likely_zone.h"
#include "zones/network_centres.h"

namespace durvo {
namespace {

constexpr std::string_view kPrefix = "durvo2: ";
constexpr std::string_view kWarning = "durvo2: Warnung: ";
// Area codes named in the warning; the rest are counted.
constexpr std::size_t kCodesNamed = 10;
// Logs given twice named one by one; the rest are counted.
constexpr std::size_t kSameLogsNamed = 10;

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

void ReportStandardInputUnreadable(Messages& errors, int error,
                                   std::string_view member) {
  const std::string what =
      member.empty() ? std::string("die Standardeingabe")
                     : "die Datei " + Quoted(member) + " in der Standardeingabe";
  errors.Line(Line(kPrefix, what + " lässt sich nicht als Logdatei lesen: " +
                                Reason(error) + "."));
}

void ReportAbort(Messages& errors, std::string_view message) {
  errors.Line(Line(kPrefix, message));
}

namespace {

// "ein Leerzeichen", "Leerzeichen und ein Tabulator": the blanks of a line
// of durvo.cfg; `plural` says whether they are more than one.
std::string BlanksWords(int blanks, int tabs, bool& plural) {
  std::string words;
  if (blanks > 0) words = blanks == 1 ? "ein Leerzeichen" : "Leerzeichen";
  if (tabs > 0) {
    if (!words.empty()) words += " und ";
    words += tabs == 1 ? "ein Tabulator" : "Tabulatoren";
  }
  plural = blanks > 1 || tabs > 1 || (blanks > 0 && tabs > 0);
  return words;
}

// What keeps a line of durvo.cfg from being the bare text a lookup
// compares: "nach 0221 steht noch Text", "city statt CITY".
std::string LineFaultWords(const Messages& errors, const TableLineFault& line) {
  const std::string word = errors.LogText(line.word);
  std::string words;
  const auto add = [&](std::string part) {
    if (!words.empty()) words += ", ";
    words += part;
  };
  bool plural = false;
  if (line.blanks_before > 0 || line.tabs_before > 0) {
    const std::string blanks =
        BlanksWords(line.blanks_before, line.tabs_before, plural);
    add("vor " + word + (plural ? " stehen " : " steht ") + blanks);
  }
  if (line.text_after) {
    add("nach " + word + " steht noch Text");
  } else if (line.blanks_after > 0 || line.tabs_after > 0) {
    const std::string blanks =
        BlanksWords(line.blanks_after, line.tabs_after, plural);
    add("nach " + word + (plural ? " stehen " : " steht ") + blanks);
  }
  if (!line.keyword.empty()) add(word + " statt " + std::string(line.keyword));
  return words;
}

constexpr std::string_view kCaseCounts =
    "Bei CITY, R50, R200, FERN und ENDE zählt Groß- und Kleinschreibung.";

// The lines of durvo.cfg among the area codes that hold more than a code:
// the table matches none of them, so a call to "0221" finds no "0221 Koeln"
// and is said to lack its code, in a table that plainly holds it.
void ReportTableLineFaults(Messages& errors, const TableLineFaults& faults) {
  if (faults.count() == 0) return;
  std::string text;
  bool more_than_a_code = false;
  bool keyword = false;
  for (const TableLineFault& line : faults.first()) {
    more_than_a_code = more_than_a_code || line.blanks_before > 0 ||
                       line.tabs_before > 0 || line.text_after ||
                       line.blanks_after > 0 || line.tabs_after > 0;
    keyword = keyword || !line.keyword.empty();
  }
  if (faults.count() == 1) {
    const TableLineFault& line = faults.first().front();
    text = "Zeile " + std::to_string(line.line_no) +
           " von durvo.cfg passt so auf keine Vorwahl: " +
           LineFaultWords(errors, line) + ".";
  } else {
    text = std::to_string(faults.count()) +
           " Zeilen von durvo.cfg passen so auf keine Vorwahl: ";
    const std::span<const TableLineFault> named = faults.first();
    for (std::size_t i = 0; i < named.size(); ++i) {
      if (i > 0) text += ", ";
      text += "Zeile " + std::to_string(named[i].line_no) + " (" +
              LineFaultWords(errors, named[i]) + ")";
    }
    const std::int64_t more =
        faults.count() - static_cast<std::int64_t>(named.size());
    if (more > 0) text += " und " + std::to_string(more) + " weitere";
    text += ".";
  }
  if (more_than_a_code) {
    text +=
        " Eine Zeile der Tabelle enthält nur die Vorwahl, ohne "
        "Leerzeichen davor oder dahinter.";
  }
  if (keyword) text += ' ' + std::string(kCaseCounts);
  errors.Line(Line(kWarning, text));
}

}  // namespace

void ReportKeywordNearMiss(Messages& errors, const TableLineFault& line) {
  const std::string_view keyword =
      line.keyword.empty() ? line.word.view() : line.keyword;
  std::string text = "Hinweis: Zeile " + std::to_string(line.line_no) +
                     " von durvo.cfg ist nicht die Zeile \"" +
                     std::string(keyword) +
                     "\": " + LineFaultWords(errors, line) + ".";
  if (!line.keyword.empty()) text += ' ' + std::string(kCaseCounts);
  errors.Line(Line(kPrefix, text));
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

std::string IndexNotOwnText(std::string_view index_name, FileKind kind) {
  const std::string what =
      kind == FileKind::kRegular
          ? " ist nicht der Index von durvo2: es stehen keine Zeilen eines "
            "Mailer-Logs darin."
          : " ist keine gewöhnliche Datei, sondern " + KindName(kind) + ".";
  return Quoted(index_name) + what +
         " durvo2 leert seinen Index zu Beginn jedes Laufs und lässt diese "
         "Datei daher, wie sie ist; bitte sie umbenennen oder selbst "
         "entfernen.";
}

void ReportDirectoryNotWritable(Messages& errors, const std::string& directory,
                                std::string_view index_name,
                                std::string_view report_name, int error) {
  errors.Line(
      Line(kPrefix,
           "in das Verzeichnis " + Quoted(directory) +
               " lässt sich nicht schreiben (" + Quoted(index_name) + ": " +
               ErrorReason(error) + "). durvo2 braucht es für seinen Index " +
               Quoted(index_name) + " und den Bericht " + Quoted(report_name) +
               "; bitte in einem Verzeichnis starten, in das geschrieben "
               "werden darf."));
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

std::string BinaryToTerminalText(std::string_view role,
                                 std::string_view option) {
  const std::string given = std::string(option) + " -";
  return std::string(role) +
         " besteht aus Binärdaten und wird nicht auf ein Terminal "
         "geschrieben; bitte die Standardausgabe in eine Datei oder Pipe "
         "umleiten (durvo2 " +
         given + " LOGDATEI > DATEI) oder statt - einen Dateinamen angeben.";
}

std::string InStandardInput(std::string_view member) {
  if (member.empty()) return "in der Standardeingabe";
  return "bei Datei " + Quoted(member) + " in der Standardeingabe";
}

std::string InStandardOutput() { return "bei der Standardausgabe"; }

void ReportFileError(Messages& errors, const Status& failure,
                     std::string_view place) {
  std::string where = place.empty() ? "bei Datei " + Quoted(failure.file())
                                    : std::string(place);
  // A workbook's library fails in the run's own directory among the
  // temporary files, which is most likely full: it is named as such.
  if (const std::string& directory = failure.temporary_directory();
      !directory.empty()) {
    where += " (ihr Arbeitsordner im Ordner für temporäre Dateien: " +
             Quoted(directory) + ")";
  }
  errors.Line(Line(kPrefix, "Ein-/Ausgabefehler " + where + ": " +
                                ErrorReason(failure.error())));
  if (const std::optional<std::int64_t> whole = failure.whole_bytes()) {
    // The part of a piece the disk took could not be cut off again.
    errors.Line(
        Line(kPrefix, Quoted(failure.file()) + " ist nur bis Byte " +
                          std::to_string(*whole) +
                          " vollständig; dahinter steht ein unvollständiges "
                          "Stück, das nicht abgeschnitten werden konnte (" +
                          ErrorReason(failure.cut_error()) + ")."));
  }
  errors.Line(Line(kPrefix, "Laufzeitfehler 216"));
  errors.Flush();
}

void ReportListingLost(Messages& errors, int error) {
  errors.Line(Line(kPrefix, "Ein-/Ausgabefehler " + InStandardOutput() +
                                ": " + ErrorReason(error)));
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
  // Standard input is "-" on the command line.
  const bool member = !log.standard_input && !log.given_as.empty() &&
                      log.given_as != log.name;
  const std::string& typed = member ? log.given_as : log.name;
  // The year the first call of the log's argument would have, were the
  // log's last one of the file's year: a member of an archive is no
  // argument, and only a --jahr in front of its archive can be typed. A
  // year --jahr does not take is no hint to give: a file dated 1969 has a
  // clock or a copy to blame.
  const int fitting_year =
      file_year - (member ? log.argument_turns : log.year_turns);
  if (fitting_year < kFirstCalendarYear || fitting_year > kLastCalendarYear) {
    return;
  }
  const std::string fitting =
      "--jahr " + std::to_string(fitting_year) + " vor " +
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

// The logs whose content an earlier log of the run has: their calls are
// counted once, and the earlier log says what its scan saw.
void ReportSameLogs(Messages& errors, const RunFacts& run) {
  std::size_t named = 0;
  std::int64_t more = 0;
  for (const LogFacts& log : run.logs) {
    if (log.skipped != LogFacts::Skipped::kSameAsEarlier) continue;
    if (named == kSameLogsNamed) {
      ++more;
      continue;
    }
    ++named;
    errors.Line(Line(kWarning, Quoted(log.name) + " hat denselben Inhalt wie " +
                                   Quoted(run.logs[log.same_as].name) +
                                   "; die Anrufe darin werden nur einmal "
                                   "gezählt."));
  }
  if (more > 0) {
    errors.Line(Line(
        kWarning, (more == 1 ? std::string("1 weiteres Log hat")
                             : std::to_string(more) + " weitere Logs haben") +
                      " denselben Inhalt wie ein Log davor; auch " +
                      (more == 1 ? "seine" : "ihre") +
                      " Anrufe werden nur einmal gezählt."));
  }
}

// "15.03.1995 bis 31.03.1995", or one day alone.
std::string Days(const CalendarDate& from, const CalendarDate& to) {
  if (from == to) return GermanDate(from);
  return GermanDate(from) + " bis " + GermanDate(to);
}

// Logs whose days overlap: two mailers may have run side by side, so
// nothing is dropped, but a log given twice under other bytes (cut
// elsewhere, or with a line more) shows here.
void ReportOverlaps(Messages& errors, const RunFacts& run) {
  for (const LogOverlap& overlap : run.overlaps.named) {
    const LogFacts& first = run.logs[overlap.first];
    const LogFacts& second = run.logs[overlap.second];
    errors.Line(Line(kWarning, "die Tage von " + Dative(first) + " (" +
                                   first.Dates() + ") und " + Dative(second) +
                                   " (" + second.Dates() +
                                   ") überschneiden sich (" +
                                   Days(overlap.from, overlap.to) +
                                   "); beide werden gezählt."));
  }
  if (const std::int64_t more = run.overlaps.more; more > 0) {
    errors.Line(Line(kWarning, "auch bei " + std::to_string(more) +
                                   (more == 1 ? " weiteren Paar"
                                              : " weiteren Paaren") +
                                   " von Logs überschneiden sich die Tage; "
                                   "alle werden gezählt."));
  }
}

std::string_view ZoneName(ZoneCode zone) {
  return zone == kR50 ? "R50" : zone == kR200 ? "R200" : "FERN";
}

// " (34 km von 0221, wohl R50)" behind a missing area code: how far it is
// from where the calls were made, and the zone that distance likely gave
// it. The own code is named with the first distance (`own_named`), once.
// Nothing without an own code, or for a code no local network has (a
// number typed without its dash, a code of abroad).
std::string DistanceNote(std::string_view code, const NetworkCentre* own,
                         bool& own_named) {
  if (own == nullptr || !code.starts_with('0') || code.starts_with("00")) {
    return {};
  }
  const NetworkCentre* centre = FindNetworkCentre(NetworkCentres(), code);
  if (centre == nullptr) return {};
  if (centre->code == own->code) return " (das eigene Ortsnetz, CITY)";
  const double km = DistanceKm(*own, *centre);
  std::string note = " (" + std::to_string(std::lround(km)) + " km";
  if (!own_named) {
    note += " von 0";
    note += own->code;
    own_named = true;
  }
  const LikelyZone likely = ZoneAtDistance(km);
  if (likely.across != kNoZone) {
    // Which side of the limit is the centres' guess: both zones are named.
    note += ", " + std::string(ZoneName(std::min(likely.zone, likely.across))) +
            " oder " +
            std::string(ZoneName(std::max(likely.zone, likely.across)));
  } else {
    note += ", wohl " + std::string(ZoneName(likely.zone));
  }
  return note + ")";
}

}  // namespace

void ReportWarnings(Messages& errors, const RunFacts& run) {
  const Tally& tally = *run.tally;
  // A log whose calls are not counted says nothing of them: the log with
  // its content does.
  for (const LogFacts& log : run.logs) {
    if (log.skipped != LogFacts::Skipped::kNo) continue;
    ReportScanWarnings(errors, log);
    ReportYearHints(errors, log, run);
    if (log.in_database) {
      errors.Line(Line(kPrefix, Quoted(log.name) + log.Together() +
                                    " steht schon in der Datenbank; seine "
                                    "Anrufe werden dort nicht noch einmal "
                                    "eingetragen."));
    }
  }
  ReportSameLogs(errors, run);
  ReportOverlaps(errors, run);
  ReportTableLineFaults(errors, run.table_faults);
  if (tally.missing_area_code_calls() > 0) {
    const std::vector<Tally::Keyed> codes = tally.MissingCodes();
    std::string text =
        std::to_string(tally.missing_area_code_calls()) +
        (tally.missing_area_code_calls() == 1 ? " Anruf wurde"
                                              : " Anrufe wurden") +
        " nicht berechnet, weil die Vorwahl in durvo.cfg fehlt: ";
    const std::size_t named = std::min(codes.size(), kCodesNamed);
    bool own_named = false;
    for (std::size_t i = 0; i < named; ++i) {
      text += (i > 0 ? ", " : "") + errors.LogText(codes[i].key) +
              DistanceNote(codes[i].key, run.own_network, own_named);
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
  // The selection in the tool's own words, which --month takes back in
  // either form ("Mär", "Maer").
  if (!run.selection_options.empty() && tally.calls() == 0) {
    errors.Line(Line(kWarning, "die Auswahl " + run.selection_options +
                                   " enthält keinen einzigen Anruf."));
  }
  errors.Flush();
}

}  // namespace durvo
