#include "log/mailer_log.h"

#include <gtest/gtest.h>

#include <string>

#include "log/log_lines.h"

namespace durvo {
namespace {

using testing::Event;

// A log is the mailer's when a line of its head holds one of its events in
// the event column, whatever comes before it; the run reads every other
// text as the mailer's too, for want of a better one.
TEST(MailerLogTest, IsToldByAnEventInItsHead) {
  const struct {
    const char* name;
    std::string head;
    bool mailer;
  } cases[] = {
      {"a Mailing line first", Event("Mailing to 2:240/5") + "\r\n", true},
      {"notes, then a Dialling line",
       Event("Mailer v1.4 started") + "\r\n" + Event("Dialling 0221-4711"),
       true},
      {"a closing line alone", Event("Mail failed 0:10"), true},
      {"lines ended by CR alone", Event("Note") + "\r" + Event("Connected"),
       true},
      {"notes only", Event("Mailer v1.4 started") + "\n" + Event("Sending"),
       false},
      {"an event in another column", "Mailing to 2:240/5\r\n", false},
      {"an event cut short", Event("Mail"), false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeMailerLog(c.head), c.mailer) << c.name;
  }
}

}  // namespace
}  // namespace durvo
