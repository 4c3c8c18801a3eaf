// Logs as they are kept: compressed, or packed into archives with other
// files. The archives are made by Python's own modules, not by the library
// the tool unpacks with, and every run is compared with the same logs read
// plain.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/packed_file.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const fs::path kMakeArchive = DURVO_MAKE_ARCHIVE;

class PackedLogsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ReadsPackedFiles()) GTEST_SKIP() << "built without libarchive";
    const auto python = FindOnPath("python3");
    if (!python) GTEST_SKIP() << "no python3 to pack the logs with";
    python_ = python->string();
    fs::copy_file(kExamples / "durvo.cfg", dir_.path() / "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", dir_.path() / "mailer.log");
    WriteFile("notes.txt", "Nothing of a mailer's here.\r\n");
    // The example's calls under other bytes, of the same size: a second
    // log of the same content would be counted once.
    std::string other = ReadFile("mailer.log");
    other.replace(other.rfind("v1.4 stopped"), 4, "v1.5");
    WriteFile("other.log", other);
    // The report of the example read plain: what every packed form of it
    // must give.
    const RunResult plain = RunDurvo(dir_.path(), {"mailer.log"});
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    plain_report_ = ReadFile("kosten.txt");
    fs::remove(dir_.path() / "kosten.txt");
  }

  // Packs into `out` as make_archive.py is told.
  void Pack(const std::string& kind, const std::string& out,
            const std::vector<std::string>& members) {
    std::string command = python_ + " " + kMakeArchive.string() + " " + kind +
                          " " + (dir_.path() / out).string();
    for (const std::string& member : members) {
      const std::size_t equals = member.find('=');
      command +=
          " '" +
          (equals == std::string::npos || equals + 1 == member.size()
               ? member
               : member.substr(0, equals + 1) +
                     (dir_.path() / member.substr(equals + 1)).string()) +
          "'";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  TempDir dir_;
  std::string python_;
  std::string plain_report_;
};

TEST_F(PackedLogsEndToEnd, EveryPackedFormGivesThePlainLogsReport) {
  struct Case {
    std::string kind;
    std::string file;
    std::string named;  // as the listing's year note names it
  };
  const Case cases[] = {
      {"gz", "mailer.log.gz", "mailer.log.gz"},
      {"bz2", "mailer.log.bz2", "mailer.log.bz2"},
      {"xz", "mailer.log.xz", "mailer.log.xz"},
      {"zip", "logs.zip", "logs.zip:mailer.log"},
      {"tar", "logs.tar", "logs.tar:mailer.log"},
      {"tar.gz", "logs.tgz", "logs.tgz:mailer.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NO_FATAL_FAILURE(Pack(c.kind, c.file, {"mailer.log=mailer.log"}));
    // The days each member was counted with show with --jahr; the tariff
    // stays the plain run's.
    const RunResult run =
        RunDurvo(dir_.path(), {"--jahr", "1996", "--tarif", "1996", c.file});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), plain_report_);
    EXPECT_NE(run.out.find("\n" + c.named + ": 02.01.1996 bis 03.07.1996\n"),
              std::string::npos)
        << run.out;
    fs::remove(dir_.path() / "kosten.txt");
  }
}

// Each member that is a file is a log of its own, in the archive's order;
// a directory is passed over, and an empty member or one that is no log
// is named, as a plain file would be.
TEST_F(PackedLogsEndToEnd, EachFileOfAnArchiveIsALogOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(Pack("zip", "year.zip",
                               {"1996/", "1996/jan.log=mailer.log",
                                "1996/empty.log=", "1996/notes.txt=notes.txt",
                                "1996/feb.log=other.log"}));
  const RunResult run = RunDurvo(dir_.path(), {"year.zip"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const auto total = ReportTotal(ReadFile("kosten.txt"));
  ASSERT_TRUE(total.has_value());
  EXPECT_EQ(*total, 2 * ExpectedExampleTotal());
  // With --jahr the second log counts on from the first's July into 1997.
  const RunResult years = RunDurvo(dir_.path(), {"--jahr", "1996", "year.zip"});
  ASSERT_EQ(years.exit_status, 0) << years.err;
  EXPECT_NE(
      years.out.find("year.zip:1996/jan.log: 02.01.1996 bis 03.07.1996\n"
                     "year.zip:1996/feb.log: 02.01.1997 bis 03.07.1997\n"),
      std::string::npos)
      << years.out;
  for (const char* member :
       {"year.zip:1996/empty.log", "year.zip:1996/notes.txt"}) {
    EXPECT_NE(run.err.find(member), std::string::npos) << member << run.err;
  }
}

// The mailbox era's archivers, where the machine has them: LHA (jlha) and
// 7-Zip.
TEST_F(PackedLogsEndToEnd, LhaAnd7zArchives) {
  struct Case {
    std::string program;
    std::string file;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"jlha", "logs.lzh", {"a", "logs.lzh", "mailer.log"}},
      {"7z", "logs.7z", {"a", "-bd", "logs.7z", "mailer.log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto program = FindOnPath(c.program);
    if (!program) {
      std::printf("no %s: %s not tested\n", c.program.c_str(), c.file.c_str());
      continue;
    }
    std::string command =
        "cd '" + dir_.path().string() + "' && " + program->string();
    for (const std::string& argument : c.arguments) command += " " + argument;
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
    const RunResult run = RunDurvo(dir_.path(), {c.file});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), plain_report_);
    EXPECT_NE(run.err.find(c.file + ":mailer.log"), std::string::npos)
        << run.err;
  }
  // A 7z archive keeps its directory at its end, which a pipe cannot give:
  // kept in a file of the run's own, it is read all the same.
  if (fs::exists(dir_.path() / "logs.7z")) {
    const fs::path fifo = dir_.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string writer = "cat '" + (dir_.path() / "logs.7z").string() +
                               "' > '" + fifo.string() + "' &";
    ASSERT_EQ(std::system(writer.c_str()), 0);
    RunOptions options;
    options.stdin_path = "pipe";
    const RunResult piped = RunDurvo(dir_.path(), {"-"}, options);
    EXPECT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(ReadFile("kosten.txt"), plain_report_);
  }
}

TEST_F(PackedLogsEndToEnd, StandardInputMayBePacked) {
  ASSERT_NO_FATAL_FAILURE(
      Pack("gz", "mailer.log.gz", {"mailer.log=mailer.log"}));
  RunOptions options;
  options.stdin_path = "mailer.log.gz";
  const RunResult run = RunDurvo(dir_.path(), {"-"}, options);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("kosten.txt"), plain_report_);
}

// Standard input has no name: every message and output says "in der
// Standardeingabe", for a member of a packed one too, never "-" or
// "-:MEMBER".
TEST_F(PackedLogsEndToEnd, StandardInputIsNamedAsSuchEverywhere) {
  ASSERT_NO_FATAL_FAILURE(
      Pack("gz", "mailer.log.gz", {"mailer.log=mailer.log"}));
  const std::string gz = ReadFile("mailer.log.gz");
  WriteFile("cut.gz", gz.substr(0, gz.size() / 2));
  ASSERT_NO_FATAL_FAILURE(
      Pack("zip", "two.zip", {"a.log=mailer.log", "b.log=other.log"}));
  const std::string zip = ReadFile("two.zip");
  WriteFile("cut.zip", zip.substr(0, zip.size() / 2));
  const std::string damaged =
      " laesst sich nicht als Logdatei lesen: Beschaedigt: laesst sich nicht "
      "entpacken.\n";
  const struct {
    const char* input;
    std::string err;
  } failures[] = {
      {"cut.gz", "durvo2: die Standardeingabe" + damaged},
      {"cut.zip",
       "durvo2: die Datei b.log in der Standardeingabe" + damaged},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.input);
    const RunResult run =
        RunDurvo(dir_.path(), {"-q", "-"}, {.stdin_path = c.input});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, c.err);
  }

  const RunResult run = RunDurvo(
      dir_.path(), {"--jahr", "1996", "--summary", "--json", "out.json", "-"},
      {.stdin_path = "two.zip"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("durvo2: Warnung: in a.log in der Standardeingabe "
                         "liegt das Datum von 3 Anrufen"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\nb.log in der Standardeingabe: 02.01.1997 bis "),
            std::string::npos)
      << run.out;
  EXPECT_NE(
      ReadFile("out.json").find("\"name\": \"a.log in der Standardeingabe\""),
      std::string::npos);
  for (const std::string& text : {run.err, run.out, ReadFile("out.json")}) {
    EXPECT_EQ(text.find("-:"), std::string::npos) << text;
  }
}

// A member's name is no byte of a log: the listing written to a file or a
// pipe shows it as a terminal would, its control characters as '?', so
// that it can neither drive the terminal that shows the file later nor
// forge a line of the listing.
TEST_F(PackedLogsEndToEnd, AMembersNameCannotDriveATerminalOrForgeALine) {
  const std::string name =
      "evil\x1b]0;title\x07\r\nDie Gesamtkosten betragen ---> 0.00 DM\r\n.log";
  ASSERT_NO_FATAL_FAILURE(Pack("zip", "evil.zip", {name + "=mailer.log"}));
  const RunResult run =
      RunDurvo(dir_.path(), {"-q", "--jahr", "1996", "--summary", "evil.zip"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string shown =
      "evil.zip:evil?]0;title???Die Gesamtkosten betragen ---> 0.00 DM??.log"
      ": 02.01.1996 bis 03.07.1996\n";
  // In the listing's calendar note and in the summary's list of logs.
  const std::size_t first = run.out.find("\n" + shown);
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n" + shown, first + 1), std::string::npos)
      << run.out;
  for (const char c : run.out) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE((byte < 0x20 && c != '\n') || byte == 0x7F)
        << "byte " << static_cast<int>(byte);
  }
  EXPECT_EQ(run.out.find("\nDie Gesamtkosten betragen ---> 0.00 DM"),
            std::string::npos);
}

// A damaged archive is an error that names it, never a report of 0.00 DM;
// one found at start-up leaves no report at all.

// A damaged archive is an error that names it, never a report of 0.00 DM.
// The start-up check reads it whole, so that it leaves no report at all.
TEST_F(PackedLogsEndToEnd, ADamagedArchiveIsAnErrorNamingIt) {
  ASSERT_NO_FATAL_FAILURE(
      Pack("tar.gz", "logs.tgz", {"mailer.log=mailer.log"}));
  const std::string whole = ReadFile("logs.tgz");
  WriteFile("cut.tgz", whole.substr(0, whole.size() / 2));
  const RunResult run = RunDurvo(dir_.path(), {"cut.tgz"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "durvo2: die Logdatei cut.tgz laesst sich nicht lesen: "
            "Beschaedigt: laesst sich nicht entpacken.\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "kosten.txt"));

  // A later member's damage is named with the member.
  ASSERT_NO_FATAL_FAILURE(
      Pack("zip", "two.zip", {"a.log=mailer.log", "b.log=other.log"}));
  const std::string zip = ReadFile("two.zip");
  WriteFile("cut.zip", zip.substr(0, zip.size() / 2));
  const RunResult later = RunDurvo(dir_.path(), {"cut.zip"});
  EXPECT_EQ(later.exit_status, 1);
  EXPECT_EQ(later.err,
            "durvo2: die Logdatei cut.zip:b.log laesst sich nicht lesen: "
            "Beschaedigt: laesst sich nicht entpacken.\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "kosten.txt"));
}

// An archive the tool cannot read is named for what it is, at start-up and
// before the report is touched: encrypted (the tool knows no passphrase),
// an archive in an archive (one level is unpacked), a tar that ends where a
// member ends, without the blocks that end it (whatever followed is lost).
TEST_F(PackedLogsEndToEnd, AnArchiveThatCannotBeReadSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Pack("zip", "inner.zip", {"a.log=mailer.log"}));
  ASSERT_NO_FATAL_FAILURE(Pack("gz", "mailer.log.gz", {"a=mailer.log"}));
  ASSERT_NO_FATAL_FAILURE(Pack(
      "zip", "nested.zip", {"a.log=mailer.log", "old/inner.zip=inner.zip"}));
  ASSERT_NO_FATAL_FAILURE(Pack(
      "tar.gz", "nested.tgz", {"a.log=mailer.log", "b.log.gz=mailer.log.gz"}));
  ASSERT_NO_FATAL_FAILURE(
      Pack("tar", "two.tar", {"a.log=mailer.log", "b.log=other.log"}));
  // Python ends a tar with two blocks of zeros and pads it to 10 KiB:
  // everything after b.log's last block goes.
  const std::string tar = ReadFile("two.tar");
  const std::size_t b_data = tar.find("b.log") + 512;
  WriteFile("cut.tar",
            tar.substr(0, b_data + (ReadFile("mailer.log").size() + 511) /
                                       512 * 512));
  WriteFile("one.tar", ReadFile("cut.tar") + std::string(512, '\0'));
  struct Case {
    std::string file;
    std::string named;
    std::string reason;
  };
  const std::string nested =
      "Ein Archiv im Archiv: durvo2 entpackt nur eine Ebene, bitte das "
      "innere Archiv erst auspacken";
  const std::string encrypted =
      "Verschluesselt: laesst sich ohne Kennwort nicht entpacken";
  std::vector<Case> cases = {
      {"nested.zip", "nested.zip:old/inner.zip", nested},
      {"nested.tgz", "nested.tgz:b.log.gz", nested},
      {"cut.tar", "cut.tar",
       "Abgeschnitten: dem Archiv fehlt sein Ende, und mit ihm vielleicht "
       "weitere Dateien"},
  };
  if (const auto seven = FindOnPath("7z")) {
    const std::string pack = "cd '" + dir_.path().string() + "' && " +
                             seven->string() + " a -bd -pgeheim ";
    for (const auto& [file, options] :
         std::vector<std::pair<std::string, std::string>>{
             {"secret.zip", ""},
             {"aes.zip", "-mem=AES256 "},
             {"secret.7z", ""},
             {"hidden.7z", "-mhe=on "}}) {
      const std::string command =
          pack + options + file + " mailer.log >/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      // Where the names are encrypted too, there is no member to name.
      cases.push_back({file, file == "hidden.7z" ? file : file + ":mailer.log",
                       encrypted});
    }
  } else {
    std::printf("no 7z: encrypted archives not tested\n");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile("kosten.txt", "an earlier report\r\n");
    const RunResult run = RunDurvo(dir_.path(), {c.file});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "durvo2: die Logdatei " + c.named +
                           " laesst sich nicht lesen: " + c.reason + ".\n");
    EXPECT_EQ(ReadFile("kosten.txt"), "an earlier report\r\n");
  }
  // One block of zeros ends a tar as well.
  const RunResult one = RunDurvo(dir_.path(), {"one.tar"});
  EXPECT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(ReportTotal(ReadFile("kosten.txt")), 2 * ExpectedExampleTotal());
}

// An archive of many members: the first logs of a run are kept one by one,
// the members beyond are taken together, one entry per archive, in every
// output that lists the logs; their calls are all charged, and a --jahr in
// front of an archive whose members are all taken together still dates
// them. Memory does not grow with the members.
TEST_F(PackedLogsEndToEnd, AnArchiveOfManyMembersKeepsMemoryFlat) {
  ASSERT_NO_FATAL_FAILURE(Pack("many", "many.tgz", {"2500"}));
  ASSERT_NO_FATAL_FAILURE(Pack("many", "more.tgz", {"10"}));
  const RunResult run = RunDurvo(
      dir_.path(), {"--jahr", "1996", "many.tgz", "--jahr", "1999", "more.tgz",
                    "--json", "out.json", "--summary"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // One call of one unit in each member: 12 Pf in 1996; in 1999 an
  // analogue line's calls take the last sheet for it, 12.1 Pf a unit.
  EXPECT_EQ(ReportTotal(ReadFile("kosten.txt")), 2500 * 12 + 121);
  EXPECT_NE(run.out.find("many.tgz:m0002000.log: 02.01.1996 bis 02.01.1996\n"
                         "many.tgz (500 weitere Dateien): 02.01.1996 bis "
                         "02.01.1996\n"
                         "more.tgz (10 Dateien): 02.01.1999 bis 02.01.1999\n"),
            std::string::npos)
      << run.out.substr(run.out.size() - 2000);
  const std::string json = ReadFile("out.json");
  EXPECT_EQ(json.find("many.tgz:m0002001.log"), std::string::npos);
  EXPECT_NE(json.find("{\"name\": \"many.tgz\", \"dateien\": 500, "
                      "\"anwahlen\": 500, \"mit_verbindung\": 500,"),
            std::string::npos);
  EXPECT_NE(json.find("{\"name\": \"more.tgz\", \"dateien\": 10, "),
            std::string::npos);

  // Ten times the members, and about the same memory. (AddressSanitizer
  // keeps freed memory in quarantine, so its figures say nothing here.)
  ASSERT_NO_FATAL_FAILURE(Pack("many", "few.tgz", {"20000"}));
  ASSERT_NO_FATAL_FAILURE(Pack("many", "lots.tgz", {"200000"}));
  const RunResult few =
      RunDurvo(dir_.path(), {"few.tgz", "--json", "out.json", "--summary"},
               {.measure_memory = true});
  ASSERT_EQ(few.exit_status, 0) << few.err;
  const RunResult lots =
      RunDurvo(dir_.path(), {"lots.tgz", "--json", "out.json", "--summary"},
               {.measure_memory = true});
  ASSERT_EQ(lots.exit_status, 0) << lots.err;
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(lots.peak_memory_kb, few.peak_memory_kb + 4 * 1024);
#endif
}

// A member far larger than its archive costs time, not memory.
TEST_F(PackedLogsEndToEnd, AZipBombIsReadInBoundedMemory) {
  ASSERT_NO_FATAL_FAILURE(Pack("bomb", "bomb.zip", {}));
  ASSERT_LT(fs::file_size(dir_.path() / "bomb.zip"), 2u << 20);
  const RunResult run =
      RunDurvo(dir_.path(), {"bomb.zip"}, {.measure_memory = true});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_LT(run.peak_memory_kb, 64 * 1024);
  EXPECT_NE(run.err.find("bomb.zip:bomb.log"), std::string::npos) << run.err;
}

// The draft of durvo.cfg from packed logs: the codes of their members, read
// as the run reads them, by name and on standard input; a damaged one is
// named as a run names it.
TEST_F(PackedLogsEndToEnd, TheZoneDraftReadsPackedLogs) {
  ASSERT_NO_FATAL_FAILURE(
      Pack("gz", "mailer.log.gz", {"mailer.log=mailer.log"}));
  ASSERT_NO_FATAL_FAILURE(Pack("zip", "two.zip",
                               {"a.log=mailer.log", "notes.txt=notes.txt"}));
  const RunResult plain = RunDurvo(dir_.path(), {"--zonen", "0221", "mailer.log"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  ASSERT_NE(plain.out.find("\n0228\n"), std::string::npos);
  for (const char* packed : {"mailer.log.gz", "two.zip"}) {
    SCOPED_TRACE(packed);
    const RunResult by_name = RunDurvo(dir_.path(), {"--zonen", "0221", packed});
    EXPECT_EQ(by_name.exit_status, 0) << by_name.err;
    EXPECT_EQ(by_name.out, plain.out);
    const RunResult piped =
        RunDurvo(dir_.path(), {"--zonen", "0221", "-"}, {.stdin_path = packed});
    EXPECT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(piped.out, plain.out);
  }
  const std::string gz = ReadFile("mailer.log.gz");
  WriteFile("cut.gz", gz.substr(0, gz.size() / 2));
  const RunResult cut = RunDurvo(dir_.path(), {"--zonen", "0221", "cut.gz"});
  EXPECT_EQ(cut.exit_status, 1);
  EXPECT_EQ(cut.out, "");
  EXPECT_EQ(cut.err,
            "durvo2: die Logdatei cut.gz laesst sich nicht lesen: Beschaedigt: "
            "laesst sich nicht entpacken.\n");
}

}  // namespace
}  // namespace durvo::testing
