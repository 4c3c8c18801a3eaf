#ifndef DURVO_OUTPUT_REPORT_H_
#define DURVO_OUTPUT_REPORT_H_

#include <string>

#include "platform/file_identity.h"
#include "platform/text_file.h"

namespace durvo {

class FileSystem;
struct CallOutcome;

// The report kosten.txt: a header, one entry per charged call (or a notice
// for an area code that durvo.cfg lacks), and the total. The file stays
// open from the header to the total, and every piece of it goes to the
// kernel whole, so the report is whole up to the last finished call at any
// moment.
class Report {
 public:
  Report(FileSystem& file_system, std::string path)
      : file_(file_system, std::move(path)) {}

  // Opens the file for writing, created if missing, without cutting it,
  // and tells which file it is: the run first makes sure that it is no
  // other file of the run. Returns 0 or the system's error number.
  int Open();
  const FileKey& key() const { return key_; }
  // Cuts the file to nothing and writes the header: the report replaces an
  // earlier one.
  void Start();
  // Open and Start; throws FileError.
  void Create();
  // Closes, and removes a file that Open made, for a run that stops before
  // Start: a run that cannot start leaves no report behind that it made.
  void Abandon();
  // The call's entry or notice; a call passed over leaves no trace.
  void Add(const CallOutcome& outcome);
  void WriteTotal(double total_cost);
  void Close() { file_.Close(); }

 private:
  void WriteEntry(const CallOutcome& outcome);
  void WriteMissingAreaCodeNotice(const CallOutcome& outcome);

  TextFile file_;
  FileKey key_;
  bool made_by_open_ = false;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_REPORT_H_
