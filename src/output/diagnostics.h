#ifndef DURVO_OUTPUT_DIAGNOSTICS_H_
#define DURVO_OUTPUT_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "base/status.h"
#include "console/messages.h"
#include "platform/file_identity.h"
#include "zones/area_code_index.h"

namespace durvo {

struct RunFacts;

// Every line the tool writes to standard error, in its one style: German,
// after "durvo2: ", saying what was tried, where, and why it failed. The
// listing keeps its own texts; these come in addition, and stay visible
// when the listing goes to a file.

void ReportNoLogGiven(Messages& errors);
// durvo.cfg, at `absolute_path`, could not be opened for the given reason.
void ReportTableUnreadable(Messages& errors,
                           const std::string& absolute_path, int error);
void ReportLogUnreadable(Messages& errors, const std::string& path,
                         int error);
// Standard input, given as a log, cannot be read: closed, open for writing
// only, or a directory.
// `member`: the file of a packed standard input that cannot be unpacked.
void ReportStandardInputUnreadable(Messages& errors, int error,
                                   std::string_view member = {});
// A fault in the user's own files (an incomplete durvo.cfg), in the words
// the listing shows.
void ReportAbort(Messages& errors, std::string_view message);
// After an incomplete durvo.cfg: the line that nearly is the keyword it
// lacks, and what keeps it from being one.
void ReportKeywordNearMiss(Messages& errors, const TableLineFault& line);
void ReportBusy(Messages& errors);
// The directory cannot be locked (it may not be read): the run refuses
// rather than risk a second one beside it.
void ReportLockUnavailable(Messages& errors, const std::string& directory,
                           int error);
// What the run refuses to do, in the words of the refusal.
void ReportRefused(Messages& errors, std::string_view text);
// delme.txt is a symbolic link, which the run does not write through.
std::string IndexIsLinkText(std::string_view index_name);
// delme.txt holds something other than the tool's index (of `kind`), which
// the run would empty.
std::string IndexNotOwnText(std::string_view index_name, FileKind kind);
// The index cannot be made or written in `directory`, the run's, for
// `error`: no permission, a read-only file system. The index and the
// report are named, which the run makes there.
void ReportDirectoryNotWritable(Messages& errors, const std::string& directory,
                                std::string_view index_name,
                                std::string_view report_name, int error);
// An output path the run may not replace. `role` names the output ("die
// CSV-Datei"), `path` as given and `target` where its links lead; `error`
// is kNotRegularFile (with `kind`), EEXIST for a file the tool did not
// write, or why the file could not be read to tell.
std::string OutputRefusalText(std::string_view role, const std::string& path,
                              const std::string& target, int error,
                              FileKind kind);
// A binary output (`role`, asked for by `option`) that would go to
// standard output, which is a terminal.
std::string BinaryToTerminalText(std::string_view role,
                                 std::string_view option);
// A failing file operation, before exit status 216. The file is named by
// its path ("bei Datei kosten.txt"), or, where `place` is given, so: what
// InStandardInput and InStandardOutput say of the streams, which have no
// path.
void ReportFileError(Messages& errors, const Status& failure,
                     std::string_view place = {});
// Where standard input is, as a message says: "in der Standardeingabe";
// for the member `member` of a packed one, "bei Datei m1.log in der
// Standardeingabe".
std::string InStandardInput(std::string_view member = {});
// Standard output, for an output given "-": "bei der Standardausgabe".
std::string InStandardOutput();
// A listing that could not be written, before exit status 216.
void ReportListingLost(Messages& errors, int error);

// What deserves attention after a complete run, each log whose calls were
// counted for itself: a log without a single connected call; connected
// calls dropped as incomplete; durations that could not be read; dates
// that run backwards; a log whose file is of another year than its calls
// were counted in. Then the logs with the content of an earlier one, which
// were counted once, and the logs whose days overlap. Then lines of
// durvo.cfg that match no area code as they stand, calls not charged for an
// area code that durvo.cfg lacks, and a selection that holds no call.
void ReportWarnings(Messages& errors, const RunFacts& run);

}  // namespace durvo

#endif  // DURVO_OUTPUT_DIAGNOSTICS_H_
