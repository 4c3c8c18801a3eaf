// The check that a workbook's XML member came out whole: what a lost piece
// of it looks like, wherever the piece was cut.
#include "platform/xml_check.h"

#include <gtest/gtest.h>

#include <string>

namespace durvo {
namespace {

std::string Sheet(const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://x\"><dimension ref=\"A1:B3\"/>"
         "<sheetData>" + rows + "</sheetData></worksheet>\n";
}

const std::string kRow1 = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                          "datum</t></is></c></row>";
const std::string kRow2 = "<row r=\"2\" spans=\"1:2\"><c r=\"A2\" s=\"1\">"
                          "<v>35066</v></c><c r=\"B2\"><v>0.24</v></c></row>";
const std::string kRow3 = "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row>";

TEST(XmlCheckTest, TellsWholeDocumentsFromCutOnes) {
  const std::string whole = Sheet(kRow1 + kRow2 + kRow3);
  struct Case {
    const char* name;
    std::string text;
    bool rows_in_sequence;
    bool whole;
  };
  const Case cases[] = {
      {"a whole sheet", whole, true, true},
      {"an empty root element", "<?xml version=\"1.0\"?>\n<Types/>", false,
       true},
      {"text with > and entities",
       "<a><b x='1 &gt; 0'>1 > 0 &amp; more</b></a>", false, true},
      {"the end lost", whole.substr(0, whole.size() - 20), true, false},
      {"nothing at all", "", false, false},
      {"a piece lost inside a tag",
       whole.substr(0, 150) + whole.substr(170), true, false},
      {"a piece lost between two whole rows", Sheet(kRow1 + kRow3), true,
       false},
      {"rows that need not count", Sheet(kRow1 + kRow3), false, true},
      {"a row without its number", Sheet("<row><c/></row>"), true, false},
      {"tags closed out of order", "<a><b></a></b>", false, false},
      {"text after the root", "<a></a>junk", false, false},
      {"two roots", "<a/><b/>", false, false},
      {"an attribute without quotes", "<a x=1></a>", false, false},
      {"a tag left open at a '<'", "<a x=\"1<\"></a>", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlCheck at_once(c.rows_in_sequence);
    at_once.Feed(c.text);
    EXPECT_EQ(at_once.Whole(), c.whole);
    // Fed a byte at a time, as blocks cut it anywhere, the same.
    XmlCheck by_bytes(c.rows_in_sequence);
    for (const char byte : c.text) by_bytes.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(by_bytes.Whole(), c.whole);
  }
}

}  // namespace
}  // namespace durvo
