#ifndef DURVO_OUTPUT_REPORT_H_
#define DURVO_OUTPUT_REPORT_H_

#include <string>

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

  // Creates the file, replacing an earlier one, with its header.
  void Create();
  // The call's entry or notice; a call passed over leaves no trace.
  void Add(const CallOutcome& outcome);
  void WriteTotal(double total_cost);
  void Close() { file_.Close(); }

 private:
  void WriteEntry(const CallOutcome& outcome);
  void WriteMissingAreaCodeNotice(const CallOutcome& outcome);

  TextFile file_;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_REPORT_H_
