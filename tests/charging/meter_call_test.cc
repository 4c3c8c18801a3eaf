/*
 * Runs MeterCall on call states filled by hand and reads the outcome from the state, the report
 * file and the console text. PrepareCall fills the state of a fresh ChargingFixture; MeterCall
 * then counts the units, prices them, appends the report entry, writes the console rows and
 * empties the call's own fields. The state must therefore be filled again before a further call.
 * CountUnits is also run alone, against a closed formula.
 */
#include "charging/meter_call.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "charging/charge_units.h"
#include "charging_fixture.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::ChargingFixture;
using testing::CrLf;

constexpr std::string_view kMailing =
    "+ 17 Jun 14:02:11  XENIA  Mailing to 2:2450/10";

// A call ready for metering, as the zone entry hands it over.
void PrepareCall(CallState& state, double seconds, double unit_length) {
  state.MailingLine = kMailing;
  state.AreaCode = "0221";
  // MeterCall prints these names as it finds them and works none of them out from the date in the
  // lines, so a test can change the weekday alone.
  state.ZoneName = "CITY";
  state.DayTypeName = "Werktag";
  state.WeekdayName = "Montag";
  state.LogLine = "+ 17 Jun 14:04:20  XENIA  Connection terminated 2:05";
  state.DurationSeconds = seconds;
  // Starts equal to the duration. MeterCall leaves both at zero, so a second call on the same
  // state needs both again.
  state.RemainingSeconds = seconds;
  state.UnitLength = unit_length;
}

// A unit is counted for each subtraction until the rest is below zero, at 0.12 DM a unit. 125 s at
// 90 s leave 35, then -55: 2 units, 0.24 DM. A rest of exactly zero still takes one more, so 90 s
// cost 2 units and a call of 0 s costs 1.
TEST(MeterCallTest, CountsUnitsByRepeatedSubtraction) {
  struct Case {
    double seconds;
    double unit_length;
    std::int64_t units;
    double cost;
  };
  const Case cases[] = {
      {0, 90, 1, 0.12},     {89, 90, 1, 0.12},   {90, 90, 2, 0.24},
      {125, 90, 2, 0.24},   {7500, 90, 84, 10.08},
      // Exact multiples of lengths without an exact binary form: the
      // subtraction gives one unit less than T / length + 1 at some of them.
      {26, 2.6, 10, 1.20},  {27, 2.6, 11, 1.32},  {13, 2.6, 6, 0.72},
      {72, 7.2, 10, 1.20},  {36, 7.2, 6, 0.72},   {273, 5.46, 50, 6.00},
      {563, 5.63, 101, 12.12}, {231, 2.31, 100, 12.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.seconds << " s at " << c.unit_length);
    ChargingFixture f;
    PrepareCall(f.state, c.seconds, c.unit_length);
    MeterCall(f.state);
    EXPECT_EQ(f.state.UnitCount, c.units);
    // Allows for the last bits: a price worked out from the unit count need not be the very double
    // that the literal gives.
    EXPECT_DOUBLE_EQ(f.state.CallCost, c.cost);
  }
}

TEST(MeterCallTest, SubtractionMatchesTheFormulaForExactLengths) {
  // Every length here is a binary fraction, so each difference is exact.
  const double lengths[] = {240, 150, 120, 90, 60, 45,  30, 26, 25,
                            21.5, 20, 13.5, 12.5, 12, 11.5, 9, 5, 3};
  for (double length : lengths) {
    for (int t = 0; t <= 6039; ++t) {
      // CountUnits uses up its argument, so each round needs a fresh variable.
      double remaining = t;
      const std::int64_t expected =
          static_cast<std::int64_t>(std::floor(t / length)) + 1;
      ASSERT_EQ(CountUnits(remaining, length), expected)
          << t << " s at " << length;
      // The count may stop only below zero. Stopping at zero would lose the last unit whenever t
      // is a multiple of the length.
      ASSERT_LT(remaining, 0);
    }
  }
}

// The two outputs differ: the report has CR LF line ends, the umlaut as byte 0x84 and a line with
// area code and tariff, while the console has neither that line nor the weekday before the mailing
// text. Both end the entry with a blank line.
TEST(MeterCallTest, WritesTheEntryToReportAndConsole) {
  ChargingFixture f;
  PrepareCall(f.state, 125, 90);
  MeterCall(f.state);

  EXPECT_EQ(f.ReportEntries(),
            CrLf({"Montag + 17 Jun 14:02:11  XENIA  Mailing to 2:2450/10",
                  "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
                  "Dauer  125 sec Kosten --> 0.24 DM", ""}));
  EXPECT_EQ(f.ConsoleText(),
            "+ 17 Jun 14:02:11  XENIA  Mailing to 2:2450/10\n"
            "Montag   Dauer   125 sec  Kosten 0.24 DM\n"
            "\n");
}

TEST(MeterCallTest, AppendsEachEntryAfterThoseBefore) {
  ChargingFixture f;
  PrepareCall(f.state, 0, 240);
  MeterCall(f.state);
  PrepareCall(f.state, 240, 240);
  // Set after PrepareCall, which would put 0221 back. The different code shows that the second
  // entry uses its own call's data.
  f.state.AreaCode = "089";
  MeterCall(f.state);

  EXPECT_EQ(testing::ReadFile("kosten.txt"),
            std::string(ChargingFixture::kHeader) +
                CrLf({"Montag " + std::string(kMailing),
                      "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
                      "Dauer    0 sec Kosten --> 0.12 DM", "",
                      "Montag " + std::string(kMailing),
                      "Gew\x84" "hlte Vorwahl: 089 Tarif: CITY Werktag",
                      "Dauer  240 sec Kosten --> 0.24 DM", ""}));
  EXPECT_TRUE(f.state.ReportFile.is_open());  // for the next call
}

// The seconds are padded to five places, so 7500 gets one blank in the report and 12345 touches
// the word before it. The console row has a blank of its own there.
TEST(MeterCallTest, WideNumbersAreNeverCut) {
  struct Case {
    double seconds;
    double unit_length;
    std::string report_line;
    std::string console_row;
  };
  const Case cases[] = {
      {7500, 90, "Dauer 7500 sec Kosten --> 10.08 DM",
       "Montag   Dauer  7500 sec  Kosten 10.08 DM"},
      {12345, 240, "Dauer12345 sec Kosten --> 6.24 DM",
       "Montag   Dauer 12345 sec  Kosten 6.24 DM"},
      {31537, 2.31, "Dauer31537 sec Kosten --> 1638.36 DM",
       "Montag   Dauer 31537 sec  Kosten 1638.36 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report_line);
    ChargingFixture f;
    PrepareCall(f.state, c.seconds, c.unit_length);
    MeterCall(f.state);
    // The line ends on both sides make the whole line match, so an extra digit or blank at either
    // end fails.
    EXPECT_NE(f.ReportEntries().find("\r\n" + c.report_line + "\r\n"),
              std::string::npos);
    EXPECT_NE(f.ConsoleText().find("\n" + c.console_row + "\n"),
              std::string::npos);
  }
}

// The console goes back to column nine before it writes the blank and "Dauer", which overwrites
// the last two letters of "Donnerstag". The report keeps the full name.
TEST(MeterCallTest, ConsoleCutsLongWeekdayNamesAtColumnNine) {
  ChargingFixture f;
  PrepareCall(f.state, 125, 90);
  f.state.WeekdayName = "Donnerstag";
  MeterCall(f.state);

  EXPECT_EQ(f.ConsoleText(),
            std::string(kMailing) + "\n" +
                "Donnerst Dauer   125 sec  Kosten 0.24 DM\n\n");
  EXPECT_EQ(f.ReportEntries().substr(0, 11), "Donnerstag ");
}

TEST(MeterCallTest, EmptyDayTypeNameLeavesTheZoneNameAndABlank) {
  ChargingFixture f;
  PrepareCall(f.state, 26, 2.6);
  f.state.AreaCode = "00-1-212-5550123";
  f.state.ZoneName = "WELT3";
  f.state.DayTypeName.clear();
  MeterCall(f.state);

  EXPECT_NE(f.ReportEntries().find("\r\nGew\x84" "hlte Vorwahl: "
                                   "00-1-212-5550123 Tarif: WELT3 \r\n"),
            std::string::npos);
}

// What belongs to one call is emptied, while the unit length stays: the tariff falls back on it
// when the next call's hour cannot be read.
TEST(MeterCallTest, EmptiesTheCallFieldsAndKeepsItsResults) {
  ChargingFixture f;
  PrepareCall(f.state, 125, 90);
  MeterCall(f.state);

  EXPECT_TRUE(f.state.LogLine.empty());
  EXPECT_TRUE(f.state.MailingLine.empty());
  EXPECT_TRUE(f.state.AreaCode.empty());
  EXPECT_EQ(f.state.DurationSeconds, 0);
  EXPECT_EQ(f.state.RemainingSeconds, 0);
  EXPECT_EQ(f.state.UnitCount, 2);
  EXPECT_DOUBLE_EQ(f.state.CallCost, 0.24);
  EXPECT_EQ(f.state.UnitLength, 90);
  EXPECT_EQ(f.state.ZoneName, "CITY");
  EXPECT_EQ(f.state.DayTypeName, "Werktag");
}

// Subtracting 0 or a negative length would never bring 26 below zero, and an infinite length would
// make every call one unit. MeterCall must replace such a length before it counts.
TEST(MeterCallTest, UnusableUnitLengthChargesAtTheDearestRate) {
  const double unusable[] = {0, -90, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
  for (double unit_length : unusable) {
    SCOPED_TRACE(unit_length);
    ChargingFixture f;
    PrepareCall(f.state, 26, unit_length);
    MeterCall(f.state);
    // 2.31 s, the shortest unit of any zone: 26 s take 12 units.
    EXPECT_EQ(f.state.UnitCount, 12);
    EXPECT_DOUBLE_EQ(f.state.CallCost, 1.44);
    EXPECT_NE(f.ReportEntries().find("Dauer   26 sec Kosten --> 1.44 DM"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace durvo
