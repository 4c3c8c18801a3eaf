// The files a run writes are its own, whatever the paths it is given: a
// file the tool did not write is never replaced, only regular files are
// written, temporary files are made new and go again on every failure and
// signal, and the run's files are told apart by identity once they are open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/workbook.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kEarlierReport = "Bericht eines frueheren Laufs\r\n";
const std::string kCsvHeader =
    "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
    "kosten_dm,status,kosten_eur,tarif_ab,schaetzung\r\n";
// The end of a zip archive (its end record, here of no member) with a
// comment: the tool's mark, or another.
std::string ZipEnd(const std::string& comment) {
  return std::string("PK\x05\x06", 4) + std::string(16, '\0') +
         static_cast<char>(comment.size()) + '\0' + comment;
}
const std::string kRefusedTail =
    " ist nicht von durvo2 geschrieben und wird nicht ersetzt. Bitte einen "
    "anderen Namen angeben oder die Datei selbst entfernen.\n";

// Every entry of the directory, with what it holds (or where it links), so
// that "nothing changed" can be said of the whole of it.
std::set<std::string> Snapshot(const fs::path& directory) {
  std::set<std::string> entries;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string item = entry.path().filename().string() + " ";
    if (entry.is_symlink()) {
      item += "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      item += ReadFile(entry.path());
    } else {
      item += "(not a file)";
    }
    entries.insert(item);
  }
  return entries;
}

// The example's table and its log as two years of an archive, and an
// earlier report.
void PrepareArchive() {
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer1994.log");
  fs::copy_file(kExamples / "mailer.log", "mailer1995.log");
  WriteFile("kosten.txt", kEarlierReport);
}

// A forgotten file name after --csv or --html takes the next log for it;
// a name of a file of the user's, or a link to one, likewise. Nothing is
// written, created or emptied.
TEST(OutputSafetyEndToEnd, AFileTheToolDidNotWriteIsNeverReplaced) {
  struct Case {
    const char* name;
    void (*prepare)();
    std::vector<std::string> arguments;
    std::string err;
  };
  std::vector<Case> cases = {
      {"a log taken for the CSV",
       [] {},
       {"--csv", "mailer1994.log", "mailer1995.log"},
       "durvo2: die CSV-Datei mailer1994.log" + kRefusedTail},
      {"a log taken for the page",
       [] {},
       {"--html", "mailer1994.log", "mailer1995.log"},
       "durvo2: die Seite mailer1994.log" + kRefusedTail},
      {"notes of the user's",
       [] { WriteFile("notes.csv", "meine Notizen\n"); },
       {"--csv", "notes.csv", "mailer1995.log"},
       "durvo2: die CSV-Datei notes.csv" + kRefusedTail},
      {"a page of someone else's",
       [] { WriteFile("index.html", "<!DOCTYPE html><title>x</title>\n"); },
       {"--html", "index.html", "mailer1995.log"},
       "durvo2: die Seite index.html" + kRefusedTail},
      {"a document of someone else's",
       [] { WriteFile("data.json", "{\"programm\": \"anderes\"}\n"); },
       {"--json", "data.json", "mailer1995.log"},
       "durvo2: die JSON-Datei data.json" + kRefusedTail},
      {"a link to a log",
       [] { fs::create_symlink("mailer1994.log", "out.csv"); },
       {"--csv", "out.csv", "mailer1995.log"},
       "durvo2: die CSV-Datei out.csv (ein Link auf mailer1994.log)" +
           kRefusedTail},
  };
  if (Workbook::BuiltIn()) {
    cases.push_back({"a log taken for the workbook",
                     [] {},
                     {"--xlsx", "mailer1994.log", "mailer1995.log"},
                     "durvo2: die Arbeitsmappe mailer1994.log" + kRefusedTail});
    // A zip archive, as every workbook is, without the tool's mark.
    cases.push_back(
        {"a workbook of someone else's",
         [] {
           WriteFile("book.xlsx", std::string("PK\x03\x04", 4) +
                                      std::string(5000, 'x') +
                                      ZipEnd("Geschrieben von Excel"));
         },
         {"--xlsx", "book.xlsx", "mailer1995.log"},
         "durvo2: die Arbeitsmappe book.xlsx" + kRefusedTail});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareArchive();
    c.prepare();
    const std::set<std::string> before = Snapshot(".");
    const RunResult run = RunDurvo(dir.path(), c.arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Snapshot("."), before);
  }
}

// What the tool wrote, in this version or an earlier one, and an empty
// file, are replaced; through a link, the file it leads to is, and the link
// stays.
TEST(OutputSafetyEndToEnd, ReplacesWhatItWroteAndWhatIsEmpty) {
  struct Case {
    const char* name;
    void (*prepare)();
    std::string option;
    std::string path;
    std::string written;  // where the output must be afterwards
  };
  std::vector<Case> cases = {
      {"an empty file", [] { WriteFile("out.csv", ""); }, "--csv", "out.csv",
       "out.csv"},
      {"a CSV without the euro column",
       [] {
         WriteFile("out.csv",
                   "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,"
                   "sekunden,einheiten,kosten_dm,status\r\n");
       },
       "--csv", "out.csv", "out.csv"},
      {"a page of this version",
       [] {
         WriteFile("page.html",
                   "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta "
                   "name=\"generator\" content=\"durvo2\">\n");
       },
       "--html", "page.html", "page.html"},
      {"a page written before the mark",
       [] {
         WriteFile("page.html",
                   "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta "
                   "charset=\"utf-8\">\n<title>Telefonkosten &#8211; "
                   "durvo2</title>\n");
       },
       "--html", "page.html", "page.html"},
      {"a JSON document of the tool's",
       [] { WriteFile("out.json", "{\n  \"programm\": \"durvo2\",\n}\n"); },
       "--json", "out.json", "out.json"},
      {"a link to a CSV of the tool's",
       [] {
         fs::create_directory("data");
         WriteFile("data/real.csv", kCsvHeader);
         fs::create_symlink("data/real.csv", "out.csv");
       },
       "--csv", "out.csv", "data/real.csv"},
      {"a link that leads nowhere yet",
       [] {
         fs::create_directory("pages");
         fs::create_symlink("pages/p.html", "page.html");
       },
       "--html", "page.html", "pages/p.html"},
  };
  if (Workbook::BuiltIn()) {
    cases.push_back(
        {"a workbook of the tool's",
         [] {
           WriteFile("book.xlsx", std::string("PK\x03\x04", 4) +
                                      std::string(5000, 'x') +
                                      ZipEnd("Geschrieben von durvo2"));
         },
         "--xlsx", "book.xlsx", "book.xlsx"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareArchive();
    c.prepare();
    const bool link = fs::is_symlink(c.path);
    const RunResult run =
        RunDurvo(dir.path(), {"-q", c.option, c.path, "mailer1995.log"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(fs::is_symlink(c.path), link);
    const std::string output = ReadFile(c.written);
    const std::string expected_end = c.option == "--html"   ? "</html>\n"
                                     : c.option == "--json" ? "}\n"
                                                            : "";
    EXPECT_TRUE(c.option == "--csv"    ? output.starts_with(kCsvHeader)
                : c.option == "--xlsx" ? IsOwnWorkbookTail(output)
                                       : output.ends_with(expected_end))
        << output.substr(0, 200);
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  }
}

// A directory, a FIFO, a socket or a device node where the output should
// go is refused: a rename would put a regular file in its place.
TEST(OutputSafetyEndToEnd, OnlyRegularFilesAreWritten) {
  struct Case {
    const char* name;
    // Makes the node; false where this system does not let the test.
    bool (*make)(const char* path);
    std::string kind;
  };
  const Case cases[] = {
      {"a directory", [](const char* path) { return ::mkdir(path, 0755) == 0; },
       "ein Verzeichnis"},
      {"a FIFO", [](const char* path) { return ::mkfifo(path, 0644) == 0; },
       "eine FIFO, ein Socket oder ein Blockgeraet"},
      {"a socket",
       [](const char* path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                                   sizeof address) == 0;
         ::close(fd);
         return bound;
       },
       "eine FIFO, ein Socket oder ein Blockgeraet"},
      // The null device's numbers, in a node of the test's own.
      {"a device node",
       [](const char* path) {
         return ::mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       "ein Geraet"},
  };
  for (const Case& c : cases) {
    for (const std::string option : {"--csv", "--html"}) {
      SCOPED_TRACE(std::string(c.name) + " for " + option);
      TempDir dir;
      PrepareArchive();
      if (!c.make("node")) {
        std::cout << "note: " << c.name << " not made here, not checked\n";
        continue;
      }
      const fs::file_type type = fs::symlink_status("node").type();
      const RunResult run =
          RunDurvo(dir.path(), {option, "node", "mailer1995.log"});
      EXPECT_EQ(run.exit_status, 2);
      EXPECT_EQ(
          run.err,
          "durvo2: " +
              std::string(option == "--csv" ? "die CSV-Datei" : "die Seite") +
              " node ist keine gewoehnliche Datei, sondern " + c.kind +
              "; durvo2 schreibt nur gewoehnliche Dateien.\n");
      EXPECT_EQ(fs::symlink_status("node").type(), type);
      EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    }
  }
}

// Links planted where a temporary file could be made, under the name an
// earlier version used and under the names this one picks, lead to a file
// of the user's: none of them is followed, and none is removed.
TEST(OutputSafetyEndToEnd, PlantedTemporaryNamesAreNeverFollowed) {
  TempDir dir;
  PrepareArchive();
  WriteFile("victim.txt", "wertvoll\n");
  // The shell's $$ is the tool's process number after exec.
  const std::string plant =
      "ln -s victim.txt page.html.durvo2-tmp; ln -s victim.txt "
      "out.csv.durvo2-tmp; for n in 1 2 3 4 5 6; do ln -s victim.txt "
      "\"page.html.durvo2-$$-$n.tmp\"; ln -s victim.txt "
      "\"out.csv.durvo2-$$-$n.tmp\"; done; exec \"$@\"";
  const RunResult run = RunDurvo(
      dir.path(),
      {"-q", "--html", "page.html", "--csv", "out.csv", "mailer1995.log"},
      {.prefix = {"sh", "-c", plant, "sh"}});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile("victim.txt"), "wertvoll\n");
  EXPECT_TRUE(ReadFile("page.html").ends_with("</html>\n"));
  EXPECT_TRUE(ReadFile("out.csv").starts_with(kCsvHeader));
  // The planted links are the user's business: 2 + 2 * 6 of them.
  int links = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.is_symlink()) {
      ++links;
      EXPECT_EQ(fs::read_symlink(entry.path()), "victim.txt");
    }
  }
  EXPECT_EQ(links, 14);
}

// Two runs in different directories writing one page: each writes under a
// name of its own, and the page is one run's, whole, never a mix.
TEST(OutputSafetyEndToEnd, TwoRunsWritingOnePageDoNotMix) {
  TempDir dir;
  fs::create_directories("out");
  const std::string example = ReadFile(kExamples / "mailer.log");
  std::string big;
  for (int i = 0; i < 300; ++i) big += example;
  std::vector<std::string> alone;
  for (const std::string run_dir : {"a", "b"}) {
    fs::create_directory(run_dir);
    fs::copy_file(kExamples / "durvo.cfg", run_dir + "/durvo.cfg");
    // Logs of different length, so that their pages differ.
    WriteFile(run_dir + "/mailer.log", run_dir == "a" ? big : big + example);
    const RunResult run =
        RunDurvo(dir.path() / run_dir,
                 {"-q", "--html", "../out/page.html", "mailer.log"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    alone.push_back(ReadFile("out/page.html"));
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 5; ++round) {
    const pid_t a = StartDurvo(
        dir.path() / "a", {"-q", "--html", "../out/page.html", "mailer.log"});
    const pid_t b = StartDurvo(
        dir.path() / "b", {"-q", "--html", "../out/page.html", "mailer.log"});
    EXPECT_EQ(FinishDurvo(a, dir.path() / "a").exit_status, 0);
    EXPECT_EQ(FinishDurvo(b, dir.path() / "b").exit_status, 0);
    const std::string page = ReadFile("out/page.html");
    EXPECT_TRUE(page == alone[0] || page == alone[1]) << "round " << round;
    EXPECT_EQ(TemporaryFilesIn("out"), std::vector<std::string>{});
  }
}

// /proc/self/fd/N names whatever the run has open as descriptor N, a log
// among them, and no path tells. The run compares the files themselves once
// they are open: whichever N, the log stays as it was.
TEST(OutputSafetyEndToEnd, DescriptorPathsNeverOverwriteALog) {
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc here";
  int refused = 0;
  for (const std::string option : {"--csv", "--html"}) {
    for (int fd = 3; fd <= 9; ++fd) {
      const std::string path = "/proc/self/fd/" + std::to_string(fd);
      SCOPED_TRACE(option + " " + path);
      TempDir dir;
      PrepareArchive();
      const RunResult run =
          RunDurvo(dir.path(), {"-q", option, path, "mailer1995.log"});
      EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 2 ||
                  run.exit_status == 216)
          << run.exit_status << " " << run.err;
      if (run.exit_status == 2) ++refused;
      EXPECT_EQ(ReadFile("mailer1995.log"), ReadFile(kExamples / "mailer.log"));
      EXPECT_EQ(ReadFile("durvo.cfg"), ReadFile(kExamples / "durvo.cfg"));
    }
  }
  EXPECT_GE(refused, 1) << "no descriptor path named a file of the run";
}

// A bind mount shows the run's directory under a second path: the CSV
// named by it is the report, whether the report existed before the run or
// only the run made it. Needs a mount namespace of the test's own.
TEST(OutputSafetyEndToEnd, ABindMountOfTheReportIsCaught) {
  for (const bool report_there : {true, false}) {
    SCOPED_TRACE(report_there ? "an earlier report" : "no report yet");
    TempDir dir;
    PrepareArchive();
    if (!report_there) fs::remove("kosten.txt");
    fs::create_directory("view");
    const RunResult run = RunDurvo(
        dir.path(), {"--csv", "view/kosten.txt", "mailer1995.log"},
        {.prefix = {"unshare", "-rm", "sh", "-c",
                    "mount --bind . view || exit 77; exec \"$@\"", "sh"}});
    if (run.exit_status == 77 || run.exit_status == 1) {
      GTEST_SKIP() << "no mount namespace here: " << run.err;
    }
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "durvo2: der Bericht kosten.txt und die CSV-Datei "
              "view/kosten.txt sind dieselbe Datei; jede Datei des Laufs "
              "muss eine eigene sein.\n");
    if (report_there) {
      EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    } else {
      EXPECT_FALSE(fs::exists("kosten.txt")) << "a report the run made stayed";
    }
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
  }
}

// delme.txt is scratch the run empties: never through a link, not even on
// the way out of a run that has no log.
TEST(OutputSafetyEndToEnd, TheIndexIsNeverWrittenThroughALink) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"mailer1995.log"},
        std::vector<std::string>{}}) {
    SCOPED_TRACE(arguments.empty() ? "no log" : "a log");
    TempDir dir;
    PrepareArchive();
    WriteFile("victim.txt", "wertvoll\n");
    fs::create_symlink("victim.txt", "delme.txt");
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "durvo2: delme.txt ist ein symbolischer Link. Der Index wird "
              "nur als eigene Datei geschrieben, nie durch einen Link; bitte "
              "den Link entfernen.\n");
    EXPECT_EQ(ReadFile("victim.txt"), "wertvoll\n");
    EXPECT_TRUE(fs::is_symlink("delme.txt"));
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
  }
}

// Standard input given as a log is checked at start-up like any log.
TEST(OutputSafetyEndToEnd, StandardInputIsCheckedLikeALog) {
  struct Case {
    const char* name;
    std::vector<std::string> prefix;
    std::string reason;
  };
  const Case cases[] = {
      {"closed", {}, "Beim Start geschlossen"},
      {"open for writing only",
       {"sh", "-c", "exec \"$@\" 0>written.txt", "sh"},
       "Nicht zum Lesen geoeffnet"},
      {"a directory",
       {"sh", "-c", "exec \"$@\" <.", "sh"},
       "Ist ein Verzeichnis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareArchive();
    const RunResult run = RunDurvo(dir.path(), {"-"}, {.prefix = c.prefix});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "durvo2: die Standardeingabe laesst sich nicht als "
              "Logdatei lesen: " +
                  c.reason + ".\n");
    EXPECT_NE(run.out.find("Logdatei nicht gefunden"), std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
  }
}

// Nothing a user typed, or a file's name, reaches the terminal as a
// control: an ESC that sets the window title, a line end that forges a
// line of its own.
TEST(OutputSafetyEndToEnd, NoControlByteReachesStandardError) {
  TempDir dir;
  PrepareArchive();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"evil\x1b]0;title\x07\ndurvo2: fake.log"},
        std::vector<std::string>{"--month", "\x1b[31mJan", "mailer1995.log"},
        std::vector<std::string>{"--color",
                                 "\x9b"
                                 "2J",
                                 "mailer1995.log"}}) {
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_NE(run.exit_status, 0);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    for (const char c : run.err.substr(0, run.err.size() - 1)) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0))
          << "byte " << static_cast<int>(byte) << " in " << run.err;
    }
  }
}

// A signal that ends the process, whichever, leaves no temporary file and
// the earlier CSV and page as they were. The run waits on standard input,
// a FIFO, with its temporary files made.
TEST(OutputSafetyEndToEnd, SignalsThatEndTheRunLeaveNoTemporaryFile) {
  for (const int signal_number :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    PrepareArchive();
    WriteFile("out.csv", kCsvHeader);
    const std::string page =
        "<html><head><meta name=\"generator\" content=\"durvo2\"></head>\n";
    WriteFile("page.html", page);
    ASSERT_EQ(::mkfifo("in.fifo", 0600), 0);
    std::vector<std::string> arguments = {"--csv", "out.csv", "--html",
                                          "page.html"};
    // A workbook adds its own directory under TMPDIR, which must go too.
    fs::create_directory("tmp");
    const bool workbook = Workbook::BuiltIn();
    if (workbook) arguments.insert(arguments.end(), {"--xlsx", "book.xlsx"});
    arguments.push_back("-");
    const std::size_t temporary_files = workbook ? 3 : 2;
    const pid_t pid = StartDurvo(
        dir.path(), arguments,
        {.stdin_path = "in.fifo",
         .environment = {"TMPDIR=" + (dir.path() / "tmp").string()}});
    const int writer = ::open("in.fifo", O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string lines = ReadFile("mailer1995.log").substr(0, 600);
    ASSERT_EQ(::write(writer, lines.data(), lines.size()),
              static_cast<ssize_t>(lines.size()));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((TemporaryFilesIn(".").size() < temporary_files ||
            (workbook && fs::is_empty("tmp"))) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(TemporaryFilesIn(".").size(), temporary_files);
    EXPECT_EQ(fs::is_empty("tmp"), !workbook);
    ::kill(pid, signal_number);
    const RunResult run = FinishDurvo(pid, dir.path());
    ::close(writer);
    EXPECT_EQ(run.signal, signal_number) << run.err;
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty("tmp"));
    EXPECT_EQ(ReadFile("out.csv"), kCsvHeader);
    EXPECT_EQ(ReadFile("page.html"), page);
  }
}

// A file put in the CSV's place while the run is busy, which the tool did
// not write, is not replaced at the end either; the page beside it is.
TEST(OutputSafetyEndToEnd, AFilePutInPlaceDuringTheRunIsNotReplaced) {
  TempDir dir;
  PrepareArchive();
  ASSERT_EQ(::mkfifo("in.fifo", 0600), 0);
  const pid_t pid = StartDurvo(
      dir.path(), {"-q", "--csv", "out.csv", "--html", "page.html", "-"},
      {.stdin_path = "in.fifo"});
  const int writer = ::open("in.fifo", O_WRONLY);
  ASSERT_GE(writer, 0);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (TemporaryFilesIn(".").size() < 2 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  WriteFile("out.csv", "Notizen, waehrend des Laufs\n");
  const std::string log = ReadFile("mailer1995.log");
  ASSERT_EQ(::write(writer, log.data(), log.size()),
            static_cast<ssize_t>(log.size()));
  ::close(writer);
  const RunResult run = FinishDurvo(pid, dir.path());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, "durvo2: die CSV-Datei out.csv" + kRefusedTail);
  EXPECT_EQ(ReadFile("out.csv"), "Notizen, waehrend des Laufs\n");
  EXPECT_TRUE(ReadFile("page.html").ends_with("</html>\n"));
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
}

}  // namespace
}  // namespace durvo::testing
