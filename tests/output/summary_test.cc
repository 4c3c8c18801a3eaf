// What the end-to-end run of the bundled example cannot show: zones and
// months without calls, a month the log garbled, and calls passed over for
// a reason other than an unknown country code.
#include "output/summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "call_outcomes.h"
#include "console/plain_console.h"
#include "output/call_outcome.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::Date;
using testing::MissingAreaCode;
using testing::PassedOver;

std::string Shown(const Summary& summary) {
  std::ostringstream out;
  std::istringstream in;
  {
    PlainConsole console(out, in);
    summary.Show(console);
  }
  return out.str();
}

TEST(SummaryTest, ListsOnlyZonesAndMonthsWithCallsInTheirOwnOrder) {
  Summary summary;
  // 40000 s at 2.31 s a unit: 17317 units.
  summary.Add(ChargedCall(kWelt4, "00-7-095-4711", 40000));
  summary.Add(MissingAreaCode("040-4711"));
  summary.Add(ChargedCall(kCity, "0221-4711", 125));  // 2 units
  summary.Add(
      PassedOver(Destination::PassReason::kNoZone, kNoZone, "0221-4711"));
  // A Mailing line whose month is no month: counted apart, not dropped.
  CallOutcome garbled = ChargedCall(kCity, "0221-4711", 125);
  garbled.record.mailing_date = Date("17 J?n");
  summary.Add(garbled);
  summary.Add(PassedOver(Destination::PassReason::kUnknownCountryCode, kAusland,
                         "00-49-221-4711"));
  summary.Add(
      PassedOver(Destination::PassReason::kLeftOverZone, kEuro1, "0221-4711"));
  // Tuesday 2 January at 10:00, 90 s a unit: one.
  summary.Add(ChargedCall(kCity, "0221-4711", 60, "02 Jan", "10"));

  EXPECT_EQ(Shown(summary),
            "Zusammenfassung\n"
            "Zone      Anrufe  Einheiten      Dauer          DM\n"
            "CITY           3          5    0:05:10        0.60\n"
            "WELT4          1      17317   11:06:40     2078.04\n"
            "\n"
            "Monat     Anrufe          DM\n"
            "Jan            1        0.12\n"
            "Jun            2     2078.28\n"
            "???            1        0.24\n"
            "\n"
            "Nicht berechnet                  Anrufe\n"
            "Vorwahl fehlt in durvo.cfg             1\n"
            "Laendervorwahl unbekannt               1\n"
            "anderer Grund                          2\n"
            "\n");
}

TEST(SummaryTest, RunWithoutCallsStillCountsWhatWasNotCharged) {
  EXPECT_EQ(Shown(Summary()),
            "Zusammenfassung\n"
            "Zone      Anrufe  Einheiten      Dauer          DM\n"
            "\n"
            "Monat     Anrufe          DM\n"
            "\n"
            "Nicht berechnet                  Anrufe\n"
            "Vorwahl fehlt in durvo.cfg             0\n"
            "Laendervorwahl unbekannt               0\n"
            "\n");
}

}  // namespace
}  // namespace durvo
