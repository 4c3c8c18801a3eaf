#ifndef DURVO_OUTPUT_DIAGNOSTICS_H_
#define DURVO_OUTPUT_DIAGNOSTICS_H_

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace durvo {

class FileError;
class Tally;
struct ScanCounts;

// Every line the tool writes to standard error, in its one style: German,
// after "durvo2: ", saying what was tried, where, and why it failed. The
// listing keeps its own texts; these come in addition, and stay visible
// when the listing goes to a file.

void ReportNoLogGiven(std::ostream& errors);
// durvo.cfg, at `absolute_path`, could not be opened for the given reason.
void ReportTableUnreadable(std::ostream& errors,
                           const std::string& absolute_path, int error);
void ReportLogUnreadable(std::ostream& errors, const std::string& path,
                         int error);
// A fault in the user's own files (an incomplete durvo.cfg), in the words
// the listing shows.
void ReportAbort(std::ostream& errors, std::string_view message);
void ReportBusy(std::ostream& errors);
// One file in two roles, as the own-file check words it.
void ReportClash(std::ostream& errors, std::string_view clash);
// A failing file operation, before exit status 216.
void ReportFileError(std::ostream& errors, const FileError& error);
// A listing that could not be written, before exit status 216.
void ReportListingLost(std::ostream& errors, int error);

// A log as the warnings name it, and what its scan saw.
struct ScannedLog {
  std::string_view name;  // the path as given, or "die Standardeingabe"
  const ScanCounts& scan;
};

// What deserves attention after a complete run: a log without a single
// connected call, connected calls dropped as incomplete (each log for
// itself), calls not charged for an area code that durvo.cfg lacks.
void ReportWarnings(std::ostream& errors, std::span<const ScannedLog> logs,
                    const Tally& tally);

}  // namespace durvo

#endif  // DURVO_OUTPUT_DIAGNOSTICS_H_
