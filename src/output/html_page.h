#ifndef DURVO_OUTPUT_HTML_PAGE_H_
#define DURVO_OUTPUT_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "output/file_output.h"

namespace durvo {

// --html: one self-contained HTML5 page of where the money went, with
// inline CSS and inline SVG only (no script, nothing fetched), so that it
// opens offline years from now and nothing on it can run. It is written
// from the run's tally at the end; its head carries a mark, by which a
// later run knows the page as one it may replace.
class HtmlPage : public FileOutput {
 public:
  HtmlPage(FileSystem& file_system, std::string path)
      : FileOutput(file_system, std::move(path)) {}

  // Whether `head`, the first bytes of a file, are those of a page this
  // tool wrote, in this version or an earlier one.
  static bool Recognises(std::string_view head);

  // Every call counts through the run's tally.
  Status Add(const CallOutcome&) override { return Status::Ok(); }
  Status Finish(const RunFacts& run) override;
};

// The page's text, for the given facts.
std::string PageText(const RunFacts& run);

}  // namespace durvo

#endif  // DURVO_OUTPUT_HTML_PAGE_H_
