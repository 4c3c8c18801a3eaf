#include "driver/dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/zone_code.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::ReadFile;
using testing::StateFixture;
using testing::WriteFile;

constexpr std::string_view kHeader = "Kopf\r\n";

// A call on Monday 17 Jun, connected at 14:00, 60 s long.
void PrepareCall(StateFixture& f, ZoneCode zone, std::string_view country) {
  WriteFile("kosten.txt", kHeader);
  f.state.ReportFile.Bind("kosten.txt");
  f.state.ReportFile.OpenForAppending();  // the driver keeps it open
  f.state.MailingLine = "+ 17 Jun 14:00:00 XEN  Mailing to 2:240/1";
  f.state.LogLine = "+ 17 Jun 14:01:00 XEN  Connection closed after 1:00";
  f.state.AreaCode = "0221";
  f.state.CountryCodeText = country;
  f.state.HourTens = '1';
  f.state.HourUnits = '4';
  f.state.DurationSeconds = 60;
  f.state.RemainingSeconds = 60;
  f.state.Zone = zone;
}

TEST(DispatchTest, EachZoneGetsItsAction) {
  struct Case {
    ZoneCode zone;
    const char* country;    // for the foreign branch
    const char* zone_name;  // after the dispatch
    const char* report;     // the line of the report entry that names the
                            // tariff, or the notice's line; "" for none
    const char* console;    // the whole console output for a no-charge
                            // case, or nullptr when an entry was shown
  };
  const Case cases[] = {
      {kNoZone, "", "", "", "Bitte den Autor kontaktieren!\n"},
      {kCity, "", "CITY", "Vorwahl: 0221 Tarif: CITY Werktag", nullptr},
      {kR50, "", "R50", "Vorwahl: 0221 Tarif: R50 Werktag", nullptr},
      {kR200, "", "R200", "Vorwahl: 0221 Tarif: R200 Werktag", nullptr},
      {kFern, "", "FERN", "Vorwahl: 0221 Tarif: FERN Werktag", nullptr},
      {kAreaCodeMissing, "", "",
       "!!! Die Vorwahl 0221 ist nicht in der Datei DURVO.CFG.", nullptr},
      {kAusland, "33", "EURO1", "Tarif: EURO1 Werktag", nullptr},
      {kAusland, "36", "EURO2", "Tarif: EURO2 \r\n", nullptr},
      {kAusland, "1", "USA", "Tarif: USA Werktag", nullptr},
      {kAusland, "61", "WELT2", "Tarif: WELT2 \r\n", nullptr},
      {kAusland, "27", "WELT3", "Tarif: WELT3 \r\n", nullptr},
      {kAusland, "7", "WELT4", "Tarif: WELT4 \r\n", nullptr},
      // A country code that no zone lists: passed over without a trace.
      {kAusland, "49", "", "", ""},
      // Foreign zones met outside the foreign branch are left over from an
      // earlier call: nothing is charged at their rates.
      {kEuro1, "33", "", "", ""},
      {kEuro2, "36", "", "", ""},
      {kUsa, "1", "", "", ""},
      {kWelt2, "61", "", "", ""},
      {kWelt3, "27", "", "", ""},
      {kWelt4, "7", "", "", ""},
      {static_cast<ZoneCode>(13), "33", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " country "
                                      << c.country);
    StateFixture f;
    PrepareCall(f, c.zone, c.country);
    DispatchCall(f.state);

    EXPECT_EQ(f.state.ZoneName, c.zone_name);
    const std::string report = ReadFile("kosten.txt").substr(kHeader.size());
    if (*c.report == '\0') {
      EXPECT_EQ(report, "");
      EXPECT_EQ(f.state.CallCost, 0);
    } else {
      EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
    if (c.console != nullptr) {
      EXPECT_EQ(f.ConsoleText(), c.console);
    }
  }
}

TEST(DispatchTest, ChargedCallsArePriced) {
  // 60 s in CITY on a working day at 14:00: 90 s a unit, so one unit.
  StateFixture f;
  PrepareCall(f, kCity, "");
  DispatchCall(f.state);
  EXPECT_DOUBLE_EQ(f.state.CallCost, 0.12);
  EXPECT_NE(f.ConsoleText().find("Montag   Dauer    60 sec  Kosten 0.12 DM"),
            std::string::npos)
      << f.ConsoleText();
}

}  // namespace
}  // namespace durvo
