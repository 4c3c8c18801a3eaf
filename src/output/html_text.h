#ifndef DURVO_OUTPUT_HTML_TEXT_H_
#define DURVO_OUTPUT_HTML_TEXT_H_

#include <string>
#include <string_view>

namespace durvo {

// Text for a page or a picture in it (HTML and SVG alike): the five
// characters that could open markup become references. `text` is UTF-8.
std::string Escaped(std::string_view text);

// Bytes of a log (code page 437) as escaped UTF-8: a log line holding
// "<script>" shows as those characters, and nothing on the page can run.
std::string LogText(std::string_view bytes);

// Text of unknown encoding (a path as given on the command line) as
// escaped UTF-8: valid UTF-8 stays as it is, any other byte and every
// control character (C0, DEL, C1) becomes U+FFFD.
std::string ForeignText(std::string_view bytes);

// An amount with a decimal comma and two decimals, as a German reader
// writes it: 1234,50. Rounded like every amount of the tool.
std::string GermanAmount(double value);

}  // namespace durvo

#endif  // DURVO_OUTPUT_HTML_TEXT_H_
