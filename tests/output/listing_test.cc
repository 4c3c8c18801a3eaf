#include "output/listing.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "call_outcomes.h"
#include "console/console.h"
#include "console/plain_console.h"
#include "output/call_outcome.h"
#include "output/tally.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::MailingLine;
using testing::MissingAreaCode;
using testing::PassedOver;

// A plain console that remembers the colours it was asked for.
class ColourWatchingConsole : public PlainConsole {
 public:
  using PlainConsole::PlainConsole;
  void SetColour(int colour) override { colours_set.push_back(colour); }
  std::vector<int> colours_set;
};

class ListingTest : public ::testing::Test {
 protected:
  std::string Text() const { return out_.str(); }

  std::ostringstream out_;
  std::istringstream in_;
  ColourWatchingConsole console_{out_, in_};
  Listing listing_{console_};
};

TEST_F(ListingTest, ChargedCallShowsItsMailingLineDurationAndCost) {
  EXPECT_TRUE(listing_.Add(ChargedCall(kCity, "0221-4711", 125)).ok());
  EXPECT_EQ(Text(),
            "+ 17 Jun 14:02:11  XENIA  Mailing to 2:2450/10\n"
            "Montag   Dauer   125 sec  Kosten 0.24 DM\n"
            "\n");
}

TEST_F(ListingTest, WeekdayIsCutAtColumnNine) {
  // 125 s of CITY at 14:00: 90 s a unit on a working day, 150 s at the
  // weekend.
  struct Case {
    const char* day_month;
    const char* row;
  };
  const Case cases[] = {
      {"17 Jun", "Montag   Dauer   125 sec  Kosten 0.24 DM"},
      {"18 Jun", "Dienstag Dauer   125 sec  Kosten 0.24 DM"},
      {"19 Jun", "Mittwoch Dauer   125 sec  Kosten 0.24 DM"},
      {"20 Jun", "Donnerst Dauer   125 sec  Kosten 0.24 DM"},
      {"21 Jun", "Freitag  Dauer   125 sec  Kosten 0.24 DM"},
      {"22 Jun", "Samstag  Dauer   125 sec  Kosten 0.12 DM"},
      {"23 Jun", "Sonntag  Dauer   125 sec  Kosten 0.12 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_month);
    std::ostringstream out;
    std::istringstream in;
    PlainConsole console(out, in);
    EXPECT_TRUE(Listing(console)
                    .Add(ChargedCall(kCity, "0221-4711", 125, c.day_month))
                    .ok());
    EXPECT_EQ(out.str(), MailingLine(c.day_month, "14") + "\n" + c.row +
                             "\n"
                             "\n");
  }
}

TEST_F(ListingTest, WideNumbersAreNeverCut) {
  struct Case {
    ZoneCode zone;
    double seconds;
    const char* hour;
    const char* row;
  };
  const Case cases[] = {
      // 90 s a unit: a single one.
      {kCity, 60, "14", "Montag   Dauer    60 sec  Kosten 0.12 DM"},
      {kCity, 7500, "14", "Montag   Dauer  7500 sec  Kosten 10.08 DM"},
      {kCity, 12345, "22", "Montag   Dauer 12345 sec  Kosten 6.24 DM"},
      {kWelt4, 31537, "14", "Montag   Dauer 31537 sec  Kosten 1638.36 DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::ostringstream out;
    std::istringstream in;
    PlainConsole console(out, in);
    EXPECT_TRUE(
        Listing(console)
            .Add(ChargedCall(c.zone, "0221-4711", c.seconds, "17 Jun", c.hour))
            .ok());
    EXPECT_EQ(out.str(), MailingLine("17 Jun", c.hour) + "\n" + c.row + "\n\n");
  }
}

TEST_F(ListingTest, MissingAreaCodeGetsOneNoticePerCall) {
  for (const char* number : {"040-4711", "040-4712", "0711-4711"}) {
    EXPECT_TRUE(listing_.Add(MissingAreaCode(number)).ok());
  }
  EXPECT_EQ(Text(),
            "\n\n               Die Vorwahl 040 ist nicht bekannt\n\n\n"
            "\n\n               Die Vorwahl 040 ist nicht bekannt\n\n\n"
            "\n\n               Die Vorwahl 0711 ist nicht bekannt\n\n\n");
}

TEST_F(ListingTest, MissingAreaCodeNoticeKeepsTheColourItFinds) {
  EXPECT_TRUE(listing_.Add(MissingAreaCode("040-4711")).ok());
  EXPECT_TRUE(console_.colours_set.empty());
}

TEST_F(ListingTest, OnlyACallWithNoZoneAtAllAsksForTheAuthor) {
  struct Case {
    Destination::PassReason reason;
    ZoneCode zone;
    const char* number;
    const char* text;
  };
  const Case cases[] = {
      {Destination::PassReason::kNoZone, kNoZone, "0221-4711",
       "Bitte den Autor kontaktieren!\n"},
      {Destination::PassReason::kUnknownCountryCode, kAusland, "00-49-221-4711",
       ""},
      {Destination::PassReason::kLeftOverZone, kEuro1, "0221-4711", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::ostringstream out;
    std::istringstream in;
    PlainConsole console(out, in);
    EXPECT_TRUE(
        Listing(console).Add(PassedOver(c.reason, c.zone, c.number)).ok());
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST_F(ListingTest, TotalLine) {
  // Charged calls of so many units each, at 90 s a unit.
  struct Case {
    std::vector<int> units;
    std::optional<int> first_year;
    const char* text;
  };
  const Case cases[] = {
      {{},
       std::nullopt,
       "Die Gesamtkosten betragen --------------------------------->  "
       "0.00 DM\n\n"},
      {{973},
       std::nullopt,
       "Die Gesamtkosten betragen --------------------------------->  "
       "116.76 DM\n\n"},
      {{136534},
       std::nullopt,
       "Die Gesamtkosten betragen --------------------------------->  "
       "16384.08 DM\n\n"},
      // With --jahr the calendar years follow the total.
      {{1},
       1999,
       "Die Gesamtkosten betragen --------------------------------->  "
       "0.12 DM\n\n"
       "Kalenderjahr 1999 (--jahr); gerechnet mit dem Tarif 1996.\n\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::istringstream in;
    PlainConsole console(out, in);
    Tally tally(/*detailed=*/false);
    for (const int units : c.units) {
      tally.Add(ChargedCall(kCity, "0221-4711", (units - 1) * 90.0));
    }
    RunFacts facts;
    facts.tally = &tally;
    facts.first_year = c.first_year;
    EXPECT_TRUE(Listing(console).Finish(facts).ok());
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST_F(ListingTest, StartUpMessages) {
  struct Case {
    const char* name;
    std::function<void(Listing&)> show;
    const char* text;
    // An error stands out in light red; the text after it is shown in a
    // plain colour again.
    std::vector<int> colours;
  };
  const Case cases[] = {
      {"no log given",
       [](Listing& l) { l.ShowNoLogGiven(); },
       "\n"
       "Keine Logdatei angegeben! Aufruf z.B. DURVO2.EXE "
       "C:\\MAILER\\LOGS\\XENIA.LOG\n"
       "\n",
       {kLightRed, kLightGrey}},
      {"config missing",
       [](Listing& l) { l.ShowConfigMissing(); },
       "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE "
       "vorhanden sein!\n",
       {kLightRed, kWhite}},
      {"log not found",
       [](Listing& l) { l.ShowLogNotFound(); },
       "\n"
       "Logdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
       "C:\\MAILER\\LOGS\\XENIA.LOG\n"
       "\n"
       "\n",
       {kLightRed, kWhite}},
      {"abort",
       [](Listing& l) { l.ShowAbort("durvo.cfg endet vor der Zeile ENDE."); },
       "\n"
       "durvo.cfg endet vor der Zeile ENDE.\n",
       {kLightRed, kWhite}},
      {"index",
       [](Listing& l) { l.ShowIndexBuilding(); },
       "Einen Augenblick Geduld... der Index wird aufgebaut\n",
       {}},
      {"month",
       [](Listing& l) { l.ShowMonthNote("Nov"); },
       "Nur die Anrufe aus dem Monat Nov (--month).\n",
       {}},
      // The tool's own name of the month, in the console's form.
      {"month with an umlaut",
       [](Listing& l) { l.ShowMonthNote("M\xC3\xA4r"); },
       "Nur die Anrufe aus dem Monat Maer (--month).\n",
       {}},
      {"month of a year",
       [](Listing& l) { l.ShowMonthNote("Dezember 1995"); },
       "Nur die Anrufe aus dem Monat Dezember 1995 (--month).\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    std::istringstream in;
    ColourWatchingConsole console(out, in);
    Listing listing(console);
    c.show(listing);
    EXPECT_EQ(out.str(), c.text);
    EXPECT_EQ(console.colours_set, c.colours);
  }
}

}  // namespace
}  // namespace durvo
