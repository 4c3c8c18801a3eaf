#ifndef DURVO_OUTPUT_HTML_PAGE_H_
#define DURVO_OUTPUT_HTML_PAGE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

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
// stays until the new one is whole. Its head carries a mark, by which a
// later run knows the page as one it may replace.
class HtmlPage {
 public:
  HtmlPage(FileSystem& file_system, std::string path)
      : file_(file_system, std::move(path)) {}

  // Whether `head`, the first bytes of a file, are those of a page this
  // tool wrote, in this version or an earlier one.
  static bool Recognises(std::string_view head);

  // Makes the temporary file beside `target`, so that a path that cannot
  // take the page ends the run before the report is touched. Throws
  // FileError.
  void Create(const OutputTarget& target);
  bool is_open() const { return file_.is_open(); }
  const AtomicFile& file() const { return file_; }
  // Writes the page and gives it its name. Throws FileError.
  void Finish(const PageFacts& facts);

 private:
  AtomicFile file_;
};

// The page's text, for the given facts.
std::string PageText(const PageFacts& facts);

}  // namespace durvo

#endif  // DURVO_OUTPUT_HTML_PAGE_H_
