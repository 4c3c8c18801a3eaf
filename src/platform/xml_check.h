#ifndef DURVO_PLATFORM_XML_CHECK_H_
#define DURVO_PLATFORM_XML_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace durvo {

// Whether a text fed to it piece by piece is one whole XML document of the
// simple kind a workbook library writes: a declaration, one root element,
// tags that close in order, attribute values in quotes; no comments,
// CDATA or doctype. A piece lost in the middle (a write a full disk
// refused) breaks a tag or the nesting; and where the document is a sheet
// whose every row is written, the rows' numbers must run on without a gap,
// which catches a loss between two whole rows too. Memory stays bounded.
class XmlCheck {
 public:
  // `rows_in_sequence`: <row r="N"> elements must count 1, 2, 3, ...
  explicit XmlCheck(bool rows_in_sequence)
      : rows_in_sequence_(rows_in_sequence) {}

  void Feed(std::string_view text);
  // At the end of the text: whether all of it was whole.
  bool Whole() const;

 private:
  enum class State {
    kText,         // between tags
    kOpen,         // after '<'
    kName,         // an element's name, in its start tag
    kInTag,        // between a start tag's attributes
    kAttribute,    // an attribute's name
    kEquals,       // after its name, before '='
    kBeforeValue,  // after '=', before the quote
    kValue,        // inside the quotes
    kEmptyEnd,     // after the '/' of <a/>
    kCloseName,    // an end tag's name
    kAfterClose,   // after an end tag's name, before its '>'
    kDeclaration,  // inside <? ... ?>
  };

  void Step(char c);
  void StartElement();  // a start tag has ended
  void Fail() { failed_ = true; }

  bool rows_in_sequence_;
  bool failed_ = false;
  State state_ = State::kText;
  std::vector<std::string> open_;  // the elements open, outermost first
  bool root_done_ = false;
  std::string name_;       // of the tag being read
  std::string attribute_;  // of the attribute being read
  std::string value_;      // of the row number being read
  char quote_ = 0;
  bool row_number_seen_ = false;
  std::uint64_t last_row_ = 0;
  char previous_ = 0;  // in a declaration, for its "?>"
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_XML_CHECK_H_
