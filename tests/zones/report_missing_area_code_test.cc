/*
 * Drives ReportMissingAreaCode with a CallState whose report file is already open for appending,
 * then compares what reached the file and the console. The first test makes several calls on one
 * state, so the output shows order and repetition as well as wording. The second swaps in a
 * console that logs colour changes and expects an empty log.
 */
#include "zones/report_missing_area_code.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/plain_console.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::StateFixture;
using testing::WriteFile;

TEST(ReportMissingAreaCodeTest, OneNoticePerCallInReportAndConsole) {
  StateFixture f;
  // An existing line makes appending distinguishable from overwriting: "Kopf" must still come
  // first afterwards.
  WriteFile("kosten.txt", CrLf({"Kopf"}));
  f.state.ReportFile.Bind("kosten.txt");
  f.state.ReportFile.OpenForAppending();  // the driver keeps it open
  // The repeated 040 must yield a second notice, so duplicates are not suppressed; 0711 checks
  // that a longer code is inserted whole.
  for (const char* area_code : {"040", "040", "0711"}) {
    f.state.AreaCode = area_code;
    f.state.Zone = kAreaCodeMissing;
    ReportMissingAreaCode(f.state);
    // Still open for the next call, and the entry already in the file.
    EXPECT_TRUE(f.state.ReportFile.is_open());
    EXPECT_EQ(f.state.Zone, kAreaCodeMissing);
  }

  std::string notice_040 = CrLf({
      " ",
      "!!! Die Vorwahl 040 ist nicht in der Datei DURVO.CFG. Bitte nachtragen.",
      "Und dann DURVO/2 nochmals starten",
      " ",
  });
  std::string notice_0711 = CrLf({
      " ",
      "!!! Die Vorwahl 0711 ist nicht in der Datei DURVO.CFG. Bitte "
      "nachtragen.",
      "Und dann DURVO/2 nochmals starten",
      " ",
  });
  // Read while ReportFile is still open, so the notices must already have left any write buffer.
  EXPECT_EQ(ReadFile("kosten.txt"),
            CrLf({"Kopf"}) + notice_040 + notice_040 + notice_0711);

  // The indent stays at 15 spaces for three and four digits alike, so the text is not centred by
  // length.
  EXPECT_EQ(f.ConsoleText(),
            "\n\n               Die Vorwahl 040 ist nicht bekannt\n\n\n"
            "\n\n               Die Vorwahl 040 ist nicht bekannt\n\n\n"
            "\n\n               Die Vorwahl 0711 ist nicht bekannt\n\n\n");
}

// Records colour changes; the notice must show in the colour it finds.
class ColourWatchingConsole : public PlainConsole {
 public:
  using PlainConsole::PlainConsole;
  // Records without forwarding to PlainConsole.
  void SetColour(int colour) override { colours_set.push_back(colour); }
  std::vector<int> colours_set;
};

TEST(ReportMissingAreaCodeTest, SetsNoColour) {
  testing::TempDir dir;
  std::ostringstream out;
  std::istringstream in;
  ColourWatchingConsole console(out, in);
  CallState state(console);
  WriteFile("kosten.txt", "");
  state.ReportFile.Bind("kosten.txt");
  state.ReportFile.OpenForAppending();  // the driver keeps it open
  state.AreaCode = "040";
  ReportMissingAreaCode(state);
  // Setting a colour and restoring it would also fail, since each call leaves an entry.
  EXPECT_TRUE(console.colours_set.empty());
}

}  // namespace
}  // namespace durvo
