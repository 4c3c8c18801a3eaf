#ifndef DURVO_OUTPUT_REPORT_H_
#define DURVO_OUTPUT_REPORT_H_

#include <string>

#include "output/output.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/output_file.h"

namespace durvo {

class FileSystem;

// The report kosten.txt: a header, one entry per charged call (or a notice
// for an area code that durvo.cfg lacks), and the total. The file stays
// open from the header to the total, and every piece of it goes to the
// kernel whole, so the report is whole up to the last finished call at any
// moment.
class Report : public Output {
 public:
  Report(FileSystem& file_system, std::string path)
      : handle_(file_system), path_(std::move(path)), file_(handle_) {}

  // Opens the file for writing, created if missing, without cutting it,
  // and tells which file it is: the run first makes sure that it is no
  // other file of the run.
  Status Open();
  const FileKey& key() const { return key_; }
  // Cuts the file to nothing and writes the header: the report replaces an
  // earlier one.
  Status Start();
  // Open and Start.
  Status Create() {
    DURVO_RETURN_IF_ERROR(Open());
    return Start();
  }
  // Closes, and removes a file that Open made, for a run that stops before
  // Start: a run that cannot start leaves no report behind that it made.
  void Abandon();

  // The call's entry or notice; a call passed over leaves no trace.
  Status Add(const CallOutcome& outcome) override;
  // The total line; the report is closed.
  Status Finish(const RunFacts& run) override;

 private:
  void WriteEntry(const CallOutcome& outcome);
  void WriteMissingAreaCodeNotice(const CallOutcome& outcome);

  FileHandle handle_;
  std::string path_;
  OutputFile file_;
  FileKey key_;
  bool made_by_open_ = false;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_REPORT_H_
