#include "output/diagnostics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "call_outcomes.h"
#include "log/scan_counts.h"
#include "output/output.h"
#include "output/tally.h"
#include "platform/file_error.h"
#include "zones/network_centres.h"

namespace durvo {
namespace {

using testing::ChargedCall;
using testing::MissingAreaCode;

ScanCounts Scan(std::int64_t dial_outs, std::int64_t indexed,
                std::int64_t dropped, std::int64_t first_dropped = 0) {
  ScanCounts scan;
  scan.dial_outs = dial_outs;
  scan.indexed = indexed;
  scan.dropped = dropped;
  if (first_dropped > 0) scan.first_dropped_line = first_dropped;
  return scan;
}

std::string Warnings(const ScanCounts& scan, const Tally& tally,
                     std::string_view log_name = "mailer.log",
                     bool utf8 = false) {
  std::ostringstream out;
  Messages errors(out, utf8);
  RunFacts run;
  LogFacts& log = run.logs.emplace_back();
  log.name = log_name;
  log.scan = scan;
  run.scan = scan;
  run.tally = &tally;
  ReportWarnings(errors, run);
  return out.str();
}

TEST(WarningsTest, SayWhatDeservesAttention) {
  const Tally none(/*detailed=*/false);
  EXPECT_EQ(Warnings(Scan(5, 5, 0), none), "") << "a run without a fault";
  EXPECT_EQ(Warnings(Scan(0, 0, 0), none),
            "durvo2: Warnung: mailer.log enthaelt keine einzige Anwahl mit "
            "Verbindung (0 Anwahlen gelesen). Ist das das Log eines "
            "Mailers?\n");
  EXPECT_EQ(Warnings(Scan(1, 0, 0), none),
            "durvo2: Warnung: mailer.log enthaelt keine einzige Anwahl mit "
            "Verbindung (1 Anwahl gelesen). Ist das das Log eines "
            "Mailers?\n");
  EXPECT_EQ(Warnings(Scan(7, 0, 0), none),
            "durvo2: Warnung: mailer.log enthaelt keine einzige Anwahl mit "
            "Verbindung (7 Anwahlen gelesen). Ist das das Log eines "
            "Mailers?\n");
  EXPECT_EQ(Warnings(Scan(7, 6, 1, 42), none),
            "durvo2: Warnung: 1 Anwahl mit Verbindung ist im Log "
            "unvollstaendig und wurde nicht berechnet; sie steht in Zeile 42 "
            "von mailer.log.\n");
  // All of them dropped: the log has connections, only not whole ones.
  EXPECT_EQ(Warnings(Scan(7, 0, 3, 9), none),
            "durvo2: Warnung: 3 Anwahlen mit Verbindung sind im Log "
            "unvollstaendig und wurden nicht berechnet; die erste steht in "
            "Zeile 9 von mailer.log.\n");
}

// The members of an archive taken together are named as such, with what
// their scans saw together and no line, which would be one member's.
TEST(WarningsTest, NameMembersTakenTogetherWithoutLines) {
  const Tally none(/*detailed=*/false);
  const auto warnings = [&](const ScanCounts& scan) {
    std::ostringstream out;
    Messages errors(out, /*utf8=*/false);
    RunFacts run;
    LogFacts& log = run.logs.emplace_back();
    log.name = "logs.tgz";
    log.members_together = 998;
    log.after_listed_members = true;
    log.scan = scan;
    run.scan = scan;
    run.tally = &none;
    ReportWarnings(errors, run);
    return out.str();
  };
  EXPECT_EQ(warnings(Scan(0, 0, 0)),
            "durvo2: Warnung: logs.tgz (998 weitere Dateien) enthaelt keine "
            "einzige Anwahl mit Verbindung (0 Anwahlen gelesen). Ist das das "
            "Log eines Mailers?\n");
  ScanCounts scan = Scan(9, 6, 3);
  scan.damaged_durations.count = 2;
  scan.backward_dates.count = 1;
  EXPECT_EQ(warnings(scan),
            "durvo2: Warnung: 3 Anwahlen mit Verbindung sind in logs.tgz (998 "
            "weitere Dateien) unvollstaendig und wurden nicht berechnet.\n"
            "durvo2: Warnung: 2 Anrufe in logs.tgz (998 weitere Dateien) "
            "haben eine unlesbare Dauer und wurden mit 0 s berechnet.\n"
            "durvo2: Warnung: in logs.tgz (998 weitere Dateien) liegt das "
            "Datum von 1 Anruf vor dem des Anrufs davor; das Jahr wurde dort "
            "nicht weitergezaehlt.\n");
}

TEST(WarningsTest, NameAtMostTenMissingAreaCodesMostCallsFirst) {
  Tally tally(/*detailed=*/false);
  tally.Add(MissingAreaCode("0441-1"));
  EXPECT_EQ(Warnings(Scan(1, 1, 0), tally),
            "durvo2: Warnung: 1 Anruf wurde nicht berechnet, weil die Vorwahl "
            "in durvo.cfg fehlt: 0441.\n");

  for (int code = 10; code < 22; ++code) {
    tally.Add(MissingAreaCode('0' + std::to_string(code) + "-1"));
  }
  tally.Add(MissingAreaCode("0441-2"));  // 0441 now has the most calls
  tally.Add(ChargedCall(kCity, "0221-1", 60));
  EXPECT_EQ(Warnings(Scan(15, 15, 0), tally),
            "durvo2: Warnung: 14 Anrufe wurden nicht berechnet, weil die "
            "Vorwahl in durvo.cfg fehlt: 0441, 010, 011, 012, 013, 014, 015, "
            "016, 017, 018 und 3 weitere.\n");
}

// Where the run knows its own code, each missing code is told its distance
// and the zone that distance likely gave it; the own code is named once.
TEST(WarningsTest, MissingAreaCodesWithTheirDistanceFromTheOwnNetwork) {
  Tally tally(/*detailed=*/false);
  for (const char* number :
       {"0201-1", "0221-1", "02214711", "0228-1", "030-1", "0999-1"}) {
    tally.Add(MissingAreaCode(number));
  }
  std::ostringstream out;
  Messages errors(out, /*utf8=*/false);
  RunFacts run;
  run.tally = &tally;
  run.own_network = FindNetworkCentre(NetworkCentres(), "0221");
  ASSERT_NE(run.own_network, nullptr);
  ReportWarnings(errors, run);
  // Essen lies 53 km from Koeln, near the limit of R50; 02214711 and 0999
  // are no local network's.
  EXPECT_EQ(out.str(),
            "durvo2: Warnung: 6 Anrufe wurden nicht berechnet, weil die "
            "Vorwahl in durvo.cfg fehlt: 0201 (53 km von 0221, R50 oder "
            "R200), 0221 (das eigene Ortsnetz, CITY), 02214711, 0228 (34 km, "
            "wohl R50), 030 (478 km, wohl FERN), 0999.\n");
}

// A file name or a log line can hold an ESC that would set the terminal's
// title, or a line end that would forge a message line of its own.
TEST(WarningsTest, NoControlByteReachesStandardError) {
  Tally tally(/*detailed=*/false);
  tally.Add(MissingAreaCode("\x1b]0;x\x07\x84-1"));
  struct Case {
    bool utf8;
    std::string expected;
  };
  const Case cases[] = {
      // On a UTF-8 terminal a log's bytes show as the console shows them.
      {true,
       "durvo2: Warnung: m??ber\xC3\xA4r?durvo2: Warnung: x.log enthaelt "
       "keine einzige Anwahl mit Verbindung (1 Anwahl gelesen). Ist das das "
       "Log eines Mailers?\n"
       "durvo2: Warnung: 1 Anruf wurde nicht berechnet, weil die Vorwahl in "
       "durvo.cfg fehlt: \xE2\x86\x90]0;x\xE2\x80\xA2\xC3\xA4.\n"},
      {false,
       "durvo2: Warnung: m??ber\xC3\xA4r?durvo2: Warnung: x.log enthaelt "
       "keine einzige Anwahl mit Verbindung (1 Anwahl gelesen). Ist das das "
       "Log eines Mailers?\n"
       "durvo2: Warnung: 1 Anruf wurde nicht berechnet, weil die Vorwahl in "
       "durvo.cfg fehlt: ?]0;x??.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8 ? "UTF-8 terminal" : "anything else");
    // A UTF-8 name keeps its letters; C1 controls, as a byte or in UTF-8,
    // go as well as C0 ones.
    EXPECT_EQ(Warnings(Scan(1, 0, 0), tally,
                       "m\x1b\x9b"
                       "ber\xC3\xA4r\ndurvo2: Warnung: x.log",
                       c.utf8),
              c.expected);
  }
}

TEST(DiagnosticsTest, StartUpFailuresSayWhatWhereAndWhy) {
  std::ostringstream out;
  Messages errors(out, /*utf8=*/false);
  ReportNoLogGiven(errors);
  ReportTableUnreadable(errors, "/home/fido/durvo.cfg", ENOENT);
  ReportTableUnreadable(errors, "/home/fido/durvo.cfg", kNotRegularFile);
  ReportLogUnreadable(errors, "logs/xenia.log", EACCES);
  ReportLogUnreadable(errors, "logs", EISDIR);
  EXPECT_EQ(out.str(),
            "durvo2: keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... "
            "LOGDATEI... (Hilfe: durvo2 --help)\n"
            "durvo2: die Vorwahltabelle /home/fido/durvo.cfg laesst sich "
            "nicht lesen: Datei oder Verzeichnis nicht gefunden. Sie wird im "
            "aktuellen Verzeichnis gesucht, nicht neben dem Programm.\n"
            "durvo2: die Vorwahltabelle /home/fido/durvo.cfg laesst sich "
            "nicht lesen: keine gewoehnliche Datei, sondern eine FIFO oder "
            "ein Geraet. Sie wird im aktuellen Verzeichnis gesucht, nicht "
            "neben dem Programm.\n"
            "durvo2: die Logdatei logs/xenia.log laesst sich nicht lesen: "
            "Zugriff verweigert.\n"
            "durvo2: die Logdatei logs laesst sich nicht lesen: Ist ein "
            "Verzeichnis.\n");
}

}  // namespace
}  // namespace durvo
