#ifndef DURVO_OUTPUT_HTML_PAGE_H_
#define DURVO_OUTPUT_HTML_PAGE_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace durvo {

class FileError;
class FileSystem;
class Tally;
struct ScanCounts;

// What the page says of the run beside the tally's figures.
struct PageFacts {
  std::vector<std::string> logs;  // as the messages name them
  // With --jahr: the calendar years of the calls looked at.
  std::optional<int> first_year;
  std::optional<int> last_year;
  // --month, --von, --bis as the listing notes them; empty without.
  std::string selection;
  double total_cost = 0;  // DM, as the report's total
  const Tally* tally = nullptr;
  const ScanCounts* scan = nullptr;  // all logs together
};

// --html: one self-contained HTML5 page of where the money went, with
// inline CSS and inline SVG only (no script, nothing fetched), so that it
// opens offline years from now and nothing on it can run.
//
// It is written under a temporary name in its directory and renamed at the
// end: a failed run leaves no page that looks complete, and an earlier page
// stays until the new one is whole.
class HtmlPage {
 public:
  HtmlPage(FileSystem& file_system, std::string path);
  ~HtmlPage();  // removes the temporary file of a page not finished
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // Creates the temporary file, so that a path that cannot take the page
  // ends the run before the report is touched. Throws FileError.
  void Create();
  bool is_open() const { return file_.is_open(); }
  // Writes the page and gives it its name. Throws FileError.
  void Finish(const PageFacts& facts);

 private:
  FileError AsThePage(const FileError& error) const;

  FileSystem& file_system_;
  std::string path_;
  TextFile file_;  // under the temporary name, open from Create on
  bool created_ = false;
};

// The page's text, for the given facts.
std::string PageText(const PageFacts& facts);

}  // namespace durvo

#endif  // DURVO_OUTPUT_HTML_PAGE_H_
