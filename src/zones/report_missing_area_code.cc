#include "zones/report_missing_area_code.h"

#include "driver/call_state.h"

namespace durvo {

void ReportMissingAreaCode(CallState& state) {
  TextFile& report = state.ReportFile;
  report.Write(" ");
  report.EndLine();
  report.Write("!!! Die Vorwahl ");
  report.Write(state.AreaCode);
  report.Write(" ist nicht in der Datei DURVO.CFG. Bitte nachtragen.");
  report.EndLine();
  report.Write("Und dann DURVO/2 nochmals starten");
  report.EndLine();
  report.Write(" ");
  report.EndLine();
  report.Commit();  // one piece: the report never holds half a notice

  // No colour of its own: the notice shows in whatever colour the last
  // call entry left behind.
  Console& console = state.console;
  console.EndLine();
  console.EndLine();
  console.Write("               Die Vorwahl ");
  console.Write(state.AreaCode);
  console.Write(" ist nicht bekannt");
  console.EndLine();
  console.EndLine();
  console.EndLine();
}

}  // namespace durvo
