/*
 * Checks the text a Report leaves in kosten.txt against lines written out by hand. Each test calls
 * Create first, which lays down the header, then Add for single call outcomes or Finish for the
 * closing total. Add prints the one outcome it is given, while Finish takes its sum from the Tally
 * that ChargedUnits fills, so the two must be matched by hand where a test uses both. The file is
 * read back while the Report still exists, and the last test counts the writes made on the way.
 */
#include "output/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "call_outcomes.h"
#include "output/call_outcome.h"
#include "output/tally.h"
#include "platform/file_system.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::CrLf;
using testing::MailingLine;
using testing::MissingAreaCode;
using testing::PassedOver;
using testing::ReadFile;
using testing::WriteFile;

// CrLf ends every line with CR LF, the last one too, so a file that holds nothing but the header
// equals this string. Its last line is one blank, not an empty line.
const std::string kHeader = CrLf({
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
    " ",
});

// 0x84 is the a-umlaut of the code page the report is read in.
const std::string kChosen =
    "Gew\x84"
    "hlte Vorwahl: ";

// The facts of a run whose charged calls took `units` each, on a working
// day at 14:00 in CITY (90 s a unit), added up one by one as a run adds
// them.
RunFacts ChargedUnits(Tally& tally, std::initializer_list<int> units) {
  // A call pays for every unit it begins, so n - 1 full units of 90 s bring it to the very start
  // of unit n: 1 gives 0 s, 13 gives 1080 s. An empty list adds nothing and leaves a total of
  // 0.00.
  for (const int call : units) {
    tally.Add(ChargedCall(kCity, "0221-4711", (call - 1) * 90.0));
  }
  // The facts keep only a pointer, so the caller's tally must outlive them.
  RunFacts facts;
  facts.tally = &tally;
  return facts;
}

class ReportTest : public ::testing::Test {
 protected:
  // What the report holds after its header, as it stands on disk now: every
  // piece must be there without a close.
  std::string Entries() const {
    // Reads by name through a handle of its own, so it serves a test's local Report as well as
    // report_.
    const std::string report = ReadFile("kosten.txt");
    EXPECT_TRUE(report.starts_with(kHeader));
    // A failed EXPECT does not stop the function, and substr throws when it starts beyond the end.
    // The smaller size turns a report shorter than the header into an empty string.
    return report.substr(std::min(kHeader.size(), report.size()));
  }

  // Must stand before report_: members are built in this order and destroyed in reverse, so the
  // directory is there first and goes last.
  testing::TempDir dir_;
  Report report_{FileSystem::Default(), "kosten.txt"};
};

TEST_F(ReportTest, CreateReplacesAnEarlierReportWithTheHeader) {
  WriteFile(
      "kosten.txt",
      CrLf({"Kostenberechnung eines frueheren Laufs, laenger als der "
            "Kopf der neuen",
            "", "", "", "", "", "Die Gesamtkosten betragen --->  9.99 DM"}));
  ASSERT_TRUE(report_.Create().ok());
  // The whole file is compared, so a header appended to the earlier text would fail here.
  EXPECT_EQ(ReadFile("kosten.txt"), kHeader);
}

// Of the number only the area code is printed. The duration stands right-aligned in five columns
// directly after "Dauer", and 125 s at 90 s a unit begin two units of 0.12 DM.
TEST_F(ReportTest, ChargedCallGetsAFourLineEntry) {
  ASSERT_TRUE(report_.Create().ok());
  EXPECT_TRUE(report_.Add(ChargedCall(kCity, "0221-4711", 125)).ok());
  EXPECT_EQ(Entries(),
            CrLf({"Montag + 17 Jun 14:02:11  XENIA  Mailing to 2:2450/10",
                  kChosen + "0221 Tarif: CITY Werktag",
                  "Dauer  125 sec Kosten --> 0.24 DM", ""}));
}

// Also covers both edges of the unit count: 0 s already cost one unit (0.12 DM), and exactly 240 s
// begin a second one (0.24 DM).
TEST_F(ReportTest, EachEntryFollowsThoseBefore) {
  ASSERT_TRUE(report_.Create().ok());
  // 22:00 on a working day: 240 s a unit.
  EXPECT_TRUE(
      report_.Add(ChargedCall(kCity, "0221-4711", 0, "17 Jun", "22")).ok());
  const std::string first = CrLf({"Montag " + MailingLine("17 Jun", "22"),
                                  kChosen + "0221 Tarif: CITY Werktag",
                                  "Dauer    0 sec Kosten --> 0.12 DM", ""});
  // Checked between the two calls, so the first entry must be on disk before the second is added.
  EXPECT_EQ(Entries(), first);

  EXPECT_TRUE(
      report_.Add(ChargedCall(kCity, "089-4711", 240, "17 Jun", "22")).ok());
  EXPECT_EQ(Entries(), first + CrLf({"Montag " + MailingLine("17 Jun", "22"),
                                     kChosen + "089 Tarif: CITY Werktag",
                                     "Dauer  240 sec Kosten --> 0.24 DM", ""}));
}

// Numbers dialled with 00 appear whole in the tariff line, the others only up to the hyphen. Costs
// are multiples of 0.12 DM: R50 begins three units in 60 s and reads 0.36 DM.
TEST_F(ReportTest, EveryZoneIsNamedWithItsTariff) {
  // 60 s on Monday 17 Jun at 14:00. A zone with one rate every day names no
  // tariff but keeps the blank in front of it.
  struct Case {
    ZoneCode zone;
    const char* number;
    // A std::string, since the text is joined at run time; a pointer into the joined temporary
    // would dangle.
    std::string tariff_line;
    const char* cost_line;
  };
  const Case cases[] = {
      {kCity, "0221-4711", kChosen + "0221 Tarif: CITY Werktag",
       "Dauer   60 sec Kosten --> 0.12 DM"},
      {kR50, "0221-4711", kChosen + "0221 Tarif: R50 Werktag",
       "Dauer   60 sec Kosten --> 0.36 DM"},
      {kR200, "0221-4711", kChosen + "0221 Tarif: R200 Werktag",
       "Dauer   60 sec Kosten --> 0.60 DM"},
      {kFern, "0221-4711", kChosen + "0221 Tarif: FERN Werktag",
       "Dauer   60 sec Kosten --> 0.60 DM"},
      {kEuro1, "00-33-1-4711", kChosen + "00-33-1-4711 Tarif: EURO1 Werktag",
       "Dauer   60 sec Kosten --> 1.08 DM"},
      {kEuro2, "00-36-1-4711", kChosen + "00-36-1-4711 Tarif: EURO2 ",
       "Dauer   60 sec Kosten --> 1.32 DM"},
      {kUsa, "00-1-212-5550123",
       kChosen + "00-1-212-5550123 Tarif: USA Werktag",
       "Dauer   60 sec Kosten --> 1.56 DM"},
      {kWelt2, "00-61-2-4711", kChosen + "00-61-2-4711 Tarif: WELT2 ",
       "Dauer   60 sec Kosten --> 2.52 DM"},
      {kWelt3, "00-27-11-4711", kChosen + "00-27-11-4711 Tarif: WELT3 ",
       "Dauer   60 sec Kosten --> 2.88 DM"},
      {kWelt4, "00-7-095-4711", kChosen + "00-7-095-4711 Tarif: WELT4 ",
       "Dauer   60 sec Kosten --> 3.12 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tariff_line);
    // Hides nothing of the fixture but its file: report_ is never created in this test, so this
    // Report alone writes kosten.txt.
    Report report(FileSystem::Default(), "kosten.txt");
    // In place of the case before.
    ASSERT_TRUE(report.Create().ok());
    EXPECT_TRUE(report.Add(ChargedCall(c.zone, c.number, 60)).ok());
    EXPECT_EQ(Entries(), CrLf({"Montag " + MailingLine("17 Jun", "14"),
                               c.tariff_line, c.cost_line, ""}));
  }
}

// Worked costs: 7500 s at 90 s a unit begin 84 units, 10.08 DM; 12345 s at 240 s begin 52 units,
// 6.24 DM; 31537 s at 2.31 s begin 13653 units, 1638.36 DM. Five digits fill the duration's
// columns, so no blank is left after "Dauer".
TEST_F(ReportTest, WeekdayAndWideNumbersAreNeverCut) {
  struct Case {
    ZoneCode zone;
    const char* number;
    double seconds;
    const char* day_month;
    const char* hour;
    std::string first_line;
    std::string cost_line;
  };
  const Case cases[] = {
      {kCity, "0221-4711", 125, "20 Jun", "14",
       "Donnerstag " + MailingLine("20 Jun", "14"),
       "Dauer  125 sec Kosten --> 0.24 DM"},
      {kCity, "0221-4711", 7500, "17 Jun", "14",
       "Montag " + MailingLine("17 Jun", "14"),
       "Dauer 7500 sec Kosten --> 10.08 DM"},
      {kCity, "0221-4711", 12345, "17 Jun", "22",
       "Montag " + MailingLine("17 Jun", "22"),
       "Dauer12345 sec Kosten --> 6.24 DM"},
      {kWelt4, "00-7-095-4711", 31537, "17 Jun", "14",
       "Montag " + MailingLine("17 Jun", "14"),
       "Dauer31537 sec Kosten --> 1638.36 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost_line);
    Report report(FileSystem::Default(), "kosten.txt");
    // In place of the case before.
    ASSERT_TRUE(report.Create().ok());
    EXPECT_TRUE(
        report
            .Add(ChargedCall(c.zone, c.number, c.seconds, c.day_month, c.hour))
            .ok());
    const std::string entries = Entries();
    // The line ends are part of both comparisons, so text added before or after the expected line
    // fails. The second CR LF at the end is the empty line that closes an entry. The tariff line
    // between them is left to the test above.
    EXPECT_TRUE(entries.starts_with(c.first_line + "\r\n")) << entries;
    EXPECT_TRUE(entries.ends_with("\r\n" + c.cost_line + "\r\n\r\n"))
        << entries;
  }
}

// Notices are not merged: 040 is dialled twice and is reported twice. Each notice names the area
// code alone and is framed by lines of one blank.
TEST_F(ReportTest, MissingAreaCodeGetsOneNoticePerCall) {
  ASSERT_TRUE(report_.Create().ok());
  for (const char* number : {"040-4711", "040-4712", "0711-4711"}) {
    EXPECT_TRUE(report_.Add(MissingAreaCode(number)).ok());
  }
  const std::string notice_040 = CrLf({
      " ",
      "!!! Die Vorwahl 040 ist nicht in der Datei DURVO.CFG. Bitte nachtragen.",
      "Und dann DURVO/2 nochmals starten",
      " ",
  });
  const std::string notice_0711 = CrLf({
      " ",
      "!!! Die Vorwahl 0711 ist nicht in der Datei DURVO.CFG. Bitte "
      "nachtragen.",
      "Und dann DURVO/2 nochmals starten",
      " ",
  });
  EXPECT_EQ(Entries(), notice_040 + notice_040 + notice_0711);
}

// Add succeeds for these outcomes and writes nothing, so a caller cannot tell them from written
// ones by the status.
TEST_F(ReportTest, PassedOverCallsLeaveNoTrace) {
  ASSERT_TRUE(report_.Create().ok());
  EXPECT_TRUE(report_
                  .Add(PassedOver(Destination::PassReason::kNoZone, kNoZone,
                                  "0221-4711"))
                  .ok());
  EXPECT_TRUE(report_
                  .Add(PassedOver(Destination::PassReason::kUnknownCountryCode,
                                  kAusland, "00-49-221-4711"))
                  .ok());
  // A foreign zone left behind by the call before charges nothing.
  EXPECT_TRUE(report_
                  .Add(PassedOver(Destination::PassReason::kLeftOverZone,
                                  kEuro1, "0221-4711"))
                  .ok());
  EXPECT_EQ(Entries(), "");
}

TEST_F(ReportTest, TotalEndsTheReport) {
  struct Case {
    // The list does not own its numbers. Their arrays live as long as cases because cases is
    // initialised directly from the braces; a Case built elsewhere and copied in would be left
    // with dead ones.
    std::initializer_list<int> units;
    const char* line;
  };
  // The run adds the costs up call by call: 0.12 seven times is not 0.84
  // in binary, and must still read so.
  const Case cases[] = {
      {{}, "Die Gesamtkosten betragen --->  0.00 DM"},
      {{1, 1, 1, 1, 1, 1, 1}, "Die Gesamtkosten betragen --->  0.84 DM"},
      {{973}, "Die Gesamtkosten betragen --->  116.76 DM"},
      {{136534}, "Die Gesamtkosten betragen --->  16384.08 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Report report(FileSystem::Default(), "kosten.txt");
    // In place of the case before.
    ASSERT_TRUE(report.Create().ok());
    // A new tally for each case, or the sums of earlier cases would be carried along.
    Tally tally(/*detailed=*/false);
    // No call was added to this report, yet the total is right: it comes from the tally alone. 973
    // units give 116.76 DM.
    ASSERT_TRUE(report.Finish(ChargedUnits(tally, c.units)).ok());
    EXPECT_EQ(Entries(), CrLf({" ", c.line}));
  }
}

TEST_F(ReportTest, WholeReportOfARun) {
  ASSERT_TRUE(report_.Create().ok());
  EXPECT_TRUE(report_.Add(ChargedCall(kCity, "0221-4711", 125)).ok());
  EXPECT_TRUE(report_.Add(MissingAreaCode("040-4711")).ok());
  EXPECT_TRUE(report_
                  .Add(PassedOver(Destination::PassReason::kUnknownCountryCode,
                                  kAusland, "00-49-221-4711"))
                  .ok());
  EXPECT_TRUE(
      report_.Add(ChargedCall(kEuro2, "00-36-1-4711", 60, "22 Jun", "03"))
          .ok());
  Tally tally(/*detailed=*/false);
  // 13 units stand for the two charged calls above: 2 units (0.24 DM) and 11 units (1.32 DM) make
  // 1.56 DM. Change a call and this number must change too.
  ASSERT_TRUE(report_.Finish(ChargedUnits(tally, {13})).ok());
  EXPECT_EQ(ReadFile("kosten.txt"),
            kHeader + CrLf({
                          "Montag " + MailingLine("17 Jun", "14"),
                          kChosen + "0221 Tarif: CITY Werktag",
                          "Dauer  125 sec Kosten --> 0.24 DM",
                          "",
                          " ",
                          "!!! Die Vorwahl 040 ist nicht in der Datei "
                          "DURVO.CFG. Bitte nachtragen.",
                          "Und dann DURVO/2 nochmals starten",
                          " ",
                          "Samstag " + MailingLine("22 Jun", "03"),
                          kChosen + "00-36-1-4711 Tarif: EURO2 ",
                          "Dauer   60 sec Kosten --> 1.32 DM",
                          "",
                          " ",
                          "Die Gesamtkosten betragen --->  1.56 DM",
                      }));
}

// A report cut short by a kill or a full disk must end with a whole piece,
// so every piece goes to the system in a single write.
TEST_F(ReportTest, EachPieceIsOneWrite) {
  using Call = testing::FaultInjectingFileSystem::Call;
  // Declared before the Report that uses it, so that it is destroyed after it.
  testing::FaultInjectingFileSystem file_system;
  Report report(file_system, "kosten.txt");
  // Asks for the count anew at every use; the numbers below are running totals, not writes per
  // step.
  const auto writes = [&] { return file_system.Count(Call::kWrite); };

  ASSERT_TRUE(report.Create().ok());
  EXPECT_EQ(writes(), 1);
  EXPECT_TRUE(report.Add(ChargedCall(kCity, "0221-4711", 125)).ok());
  EXPECT_EQ(writes(), 2);
  EXPECT_TRUE(report.Add(MissingAreaCode("040-4711")).ok());
  EXPECT_EQ(writes(), 3);
  EXPECT_TRUE(report
                  .Add(PassedOver(Destination::PassReason::kNoZone, kNoZone,
                                  "0221-4711"))
                  .ok());
  // A passed-over call makes no write at all, not even an empty one.
  EXPECT_EQ(writes(), 3);
  Tally tally(/*detailed=*/false);
  ASSERT_TRUE(report.Finish(ChargedUnits(tally, {2})).ok());
  EXPECT_EQ(writes(), 4);
  // Four writes give a single name, so the list holds a file once however often it was written.
  EXPECT_EQ(file_system.FilesOf(Call::kWrite),
            std::vector<std::string>{"kosten.txt"});
}

}  // namespace
}  // namespace durvo
