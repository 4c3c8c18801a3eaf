#include "charging/meter_call.h"

#include "charging/charge_units.h"
#include "charging/zone_tariff.h"
#include "driver/call_state.h"

namespace durvo {
namespace {

constexpr double kUnitPrice = 0.12;  // DM

void WriteReportEntry(CallState& state) {
  TextFile& report = state.ReportFile;
  report.Write(state.WeekdayName);
  report.Write(" ");
  report.Write(state.MailingLine);
  report.EndLine();
  // 0x84 is the a-umlaut of the PC code page that the report is read in.
  report.Write("Gew\x84" "hlte Vorwahl: ");
  report.Write(state.AreaCode);
  report.Write(" Tarif: ");
  report.Write(state.ZoneName);
  report.Write(" ");
  report.Write(state.DayTypeName);
  report.EndLine();
  report.Write("Dauer");
  report.WriteNumber(state.DurationSeconds, 5, 0);
  report.Write(" sec ");
  report.Write("Kosten --> ");
  report.WriteNumber(state.CallCost, 4, 2);
  report.Write(" DM");
  report.EndLine();
  report.EndLine();
  // One piece, so the report is whole up to this call at any moment.
  report.Commit();
}

void ShowConsoleEntry(CallState& state) {
  Console& console = state.console;
  console.SetColour(kMagenta);
  console.Write(state.MailingLine);
  console.EndLine();
  console.Write(state.WeekdayName);
  console.SetColour(kGreen);
  // Longer weekday names lose their last letters here: the columns line up.
  console.MoveToColumn(9);
  console.Write(" Dauer ");
  console.WriteNumber(state.DurationSeconds, 5, 0);
  console.Write(" sec ");
  console.SetColour(kLightGrey);
  console.Write(" Kosten ");
  console.WriteNumber(state.CallCost, 4, 2);
  console.Write(" DM");
  console.EndLine();
  console.EndLine();
}

}  // namespace

void MeterCall(CallState& state) {
  // Counting by a length that is not positive would never end.
  if (!IsUsableUnitLength(state.UnitLength)) {
    state.UnitLength = DearestUnitLength(FindTariffZone(state.Zone), state.DayType);
  }
  state.UnitCount = CountUnits(state.RemainingSeconds, state.UnitLength);
  state.CallCost = static_cast<double>(state.UnitCount) * kUnitPrice;

  WriteReportEntry(state);
  ShowConsoleEntry(state);

  // Blank until the next call record fills them.
  state.LogLine.clear();
  state.MailingLine.clear();
  state.AreaCode.clear();
  state.DurationSeconds = 0;
  state.RemainingSeconds = 0;
}

}  // namespace durvo
