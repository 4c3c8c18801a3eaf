#include "log/index_text.h"

#include <gtest/gtest.h>

#include <string>

namespace durvo {
namespace {

const std::string kMailing = "+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010";
const std::string kDialling = "+ 02 Jan 09:15:01 XEN  Dialling 0221-4711";
const std::string kConnected = "+ 02 Jan 09:15:31 XEN  Connected at 28800";
const std::string kClosing =
    "+ 02 Jan 09:15:59 XEN  Connection closed after 2:15 min, 1543 cps";

std::string Record(const std::string& closing = kClosing,
                   const std::string& end = "\r\n") {
  return kMailing + end + kDialling + end + kConnected + end + closing + end;
}

// What the scan writes, and what a killed run leaves of it, is the tool's
// index; a user's file under its name is not.
TEST(IndexTextTest, TellsTheToolsIndexFromAnyOtherText) {
  const std::string two = Record() + Record();
  const struct {
    const char* name;
    std::string head;
    bool whole;
    bool index;
  } cases[] = {
      {"empty, as every finished run leaves it", "", true, true},
      {"two records", two, true, true},
      {"LF line ends", Record(kClosing, "\n"), true, true},
      // A log that ended before the closing line leaves its last line, or
      // an empty one, in the fourth place.
      {"a fourth line of any kind", Record("") + Record("+ 02 Jan Busy"), true,
       true},
      {"cut in a line, where the file goes on", two.substr(0, 150), false,
       true},
      {"cut between CR and LF", two.substr(0, two.find('\n')), false, true},
      {"cut in the event word", two.substr(0, kMailing.size() + 2 + 26), false,
       true},
      {"cut, but the whole file", two.substr(0, 150), true, false},
      {"cut where another word begins",
       two.substr(0, kMailing.size() + 2 + 23) + "Dx", false, false},
      {"a user's notes", "Einkaufsliste\r\nBrot\r\nMilch\r\n", true, false},
      {"one short line", "hallo", true, false},
      {"an empty line", "\r\n", true, false},
      {"the log itself",
       "+ 01 Jan 12:00:00 XEN  Mailer v1.4 started\r\n" + Record(), true,
       false},
      {"lines out of order",
       kDialling + "\r\n" + kMailing + "\r\n" + kConnected + "\r\n" + kClosing +
           "\r\n",
       true, false},
      {"a record, then notes", Record() + "Notizen\r\n", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeIndex(c.head, c.whole), c.index);
  }
}

}  // namespace
}  // namespace durvo
