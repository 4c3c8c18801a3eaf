// Damaged packed logs. Every checksum and length a format keeps is
// compared, so that a damaged archive is refused rather than priced as
// another, and the refusal comes at start-up, before the report is touched,
// for a log given by name and on standard input alike. The archives are
// made by Python's own modules and the archivers themselves, not by the
// library the tool unpacks with.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/packed_file.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const fs::path kMakeArchive = DURVO_MAKE_ARCHIVE;

// What the members of the packed file at `path` hold, in order, as a run
// reads them once its start-up check has passed; nothing where the check
// refuses the file.
std::optional<std::vector<std::string>> CheckedMembers(const fs::path& path) {
  FileHandle file(FileSystem::Default());
  if (!file.Open(path.string(), FileSystem::Access::kRead).ok()) {
    ADD_FAILURE() << "cannot open " << path;
    return std::nullopt;
  }
  std::string head;
  if (!ReadHead(file, head).ok() || !CheckPackedWhole(file, head).ok()) {
    return std::nullopt;
  }
  if (FileSystem::Default().Seek(file.fd(), 0) != 0 ||
      !ReadHead(file, head).ok()) {
    ADD_FAILURE() << "cannot read " << path << " again";
    return std::nullopt;
  }
  PackedFile packed(file, head);
  std::vector<std::string> members;
  while (true) {
    bool found = false;
    if (const Status next = packed.NextMember(found); !next.ok()) {
      ADD_FAILURE() << "the check passed, the scan failed: " << next.file();
      return std::nullopt;
    }
    if (!found) return members;
    std::string& bytes = members.emplace_back();
    char block[4096];
    std::size_t done = 0;
    do {
      if (const Status read = packed.Read(block, sizeof block, done);
          !read.ok()) {
        ADD_FAILURE() << "the check passed, the scan failed: " << read.file();
        return std::nullopt;
      }
      bytes.append(block, done);
    } while (done > 0);
  }
}

class PackedDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ReadsPackedFiles()) GTEST_SKIP() << "built without libarchive";
    const auto python = FindOnPath("python3");
    if (!python) GTEST_SKIP() << "no python3 to pack the logs with";
    python_ = python->string();
    fs::copy_file(kExamples / "durvo.cfg", dir_.path() / "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", dir_.path() / "mailer.log");
  }

  // Packs into `out` as make_archive.py is told.
  void Pack(const std::string& kind, const std::string& out,
            const std::vector<std::string>& members) {
    std::string command = python_ + " " + kMakeArchive.string() + " " + kind +
                          " " + (dir_.path() / out).string();
    for (const std::string& member : members) command += " '" + member + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Packs with an archiver of the machine (jlha, 7z); false where it is
  // missing.
  bool PackWith(const std::string& program, const std::string& arguments) {
    const auto found = FindOnPath(program);
    if (!found) {
      std::printf("no %s: its archives not tested\n", program.c_str());
      return false;
    }
    const std::string command = "cd '" + dir_.path().string() + "' && " +
                                found->string() + " " + arguments +
                                " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return true;
  }

  TempDir dir_;
  std::string python_;
};

// Each bit of each archive flipped in turn: the start-up check refuses the
// file, or the members are the ones packed, byte for byte. Left out are
// the signature, without which a file is no longer known as packed (and is
// read as text that holds no dial-out, which a warning says), and a zip's
// note of a member's kind in its directory, which no checksum covers (a
// flip there makes the log a link, which is passed over). A plain tar
// keeps no checksum of its data at all and is not in the table.
TEST_F(PackedDamageTest, AFlippedBitIsRefusedOrChangesNoMember) {
  const std::string log = ReadFile("mailer.log");
  const std::string half = log.substr(0, log.size() / 2);
  WriteFile("half.log", half);
  ASSERT_NO_FATAL_FAILURE(Pack("gz", "half.log.gz", {"a=half.log"}));
  // Two gzip members, as `cat a.gz b.gz` makes them.
  WriteFile("two.gz", ReadFile("half.log.gz") + ReadFile("half.log.gz"));
  struct Case {
    std::string file;
    std::vector<std::size_t> signature;  // the bytes LooksPacked reads
  };
  std::vector<Case> cases = {{"two.gz", {0, 1}}};
  const std::vector<std::string> members = {"a.log=half.log", "b.log=half.log"};
  for (const auto& [kind, signature] :
       std::vector<std::pair<std::string, std::vector<std::size_t>>>{
           {"gz", {0, 1}},
           {"bz2", {0, 1, 2}},
           {"xz", {0, 1, 2, 3, 4, 5}},
           {"zip", {0, 1, 2, 3}},
           {"tar.gz", {0, 1}},
           {"tar.bz2", {0, 1, 2}},
           {"tar.xz", {0, 1, 2, 3, 4, 5}}}) {
    const std::string file = "logs." + kind;
    const bool one = kind == "gz" || kind == "bz2" || kind == "xz";
    ASSERT_NO_FATAL_FAILURE(
        Pack(kind, file,
             one ? std::vector<std::string>{"a=half.log"} : members));
    cases.push_back({file, signature});
  }
  if (PackWith("jlha", "a logs.lzh half.log")) {
    cases.push_back({"logs.lzh", {2, 3, 4, 6}});
  }
  if (PackWith("7z", "a -bd logs.7z half.log")) {
    cases.push_back({"logs.7z", {0, 1, 2, 3, 4, 5}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string whole = ReadFile(c.file);
    const auto packed = CheckedMembers(c.file);
    ASSERT_TRUE(packed.has_value());
    std::vector<std::size_t> skipped = c.signature;
    // A zip's directory entries: their external attributes.
    for (std::size_t at = whole.find("PK\x01\x02"); at != std::string::npos;
         at = whole.find("PK\x01\x02", at + 1)) {
      for (std::size_t i = 38; i < 42; ++i) skipped.push_back(at + i);
    }
    // One file, a byte of it changed and put back in place.
    WriteFile("damaged", whole);
    const int damaged = ::open("damaged", O_WRONLY);
    ASSERT_GE(damaged, 0);
    int refused = 0;
    for (std::size_t byte = 0; byte < whole.size(); ++byte) {
      if (std::find(skipped.begin(), skipped.end(), byte) != skipped.end()) {
        continue;
      }
      const auto offset = static_cast<off_t>(byte);
      for (int bit = 0; bit < 8; ++bit) {
        const char flipped = static_cast<char>(whole[byte] ^ (1 << bit));
        ASSERT_EQ(::pwrite(damaged, &flipped, 1, offset), 1);
        const auto read = CheckedMembers("damaged");
        if (!read) {
          ++refused;
          continue;
        }
        ASSERT_EQ(*read, *packed) << "byte " << byte << ", bit " << bit;
      }
      ASSERT_EQ(::pwrite(damaged, &whole[byte], 1, offset), 1);
    }
    ::close(damaged);
    // Nearly every flip is damage: the few that are not lie in names,
    // dates and padding.
    EXPECT_GT(refused, static_cast<int>(whole.size()) * 8 * 3 / 4);
  }
}

// A damaged packed log leaves the earlier report as it was: how the run
// is given it must not matter.
class PackedDamageEndToEnd : public PackedDamageTest {
 protected:
  static constexpr std::string_view kEarlierReport = "the earlier report\r\n";

  // Runs durvo2 on `file` given as `how`: by name, "-" from the file
  // ("durvo2 - < file"), "-" from a pipe, or the path of a FIFO. Any file
  // the run keeps for itself lies in its TMPDIR, which must be empty
  // after.
  enum class Given { kByName, kRedirected, kPiped, kFifo };
  RunResult RunOn(const std::string& file, Given how,
                  std::vector<std::string> arguments = {}) {
    WriteFile("kosten.txt", kEarlierReport);
    fs::remove_all(dir_.path() / "tmp");
    fs::create_directory(dir_.path() / "tmp");
    RunOptions options;
    options.environment = {"TMPDIR=" + (dir_.path() / "tmp").string()};
    const bool fifo = how == Given::kPiped || how == Given::kFifo;
    if (fifo) {
      fs::remove(dir_.path() / "pipe");
      EXPECT_EQ(::mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
      const std::string writer = "cat '" + (dir_.path() / file).string() +
                                 "' > '" +
                                 (dir_.path() / "pipe").string() + "' &";
      EXPECT_EQ(std::system(writer.c_str()), 0);
    }
    switch (how) {
      case Given::kByName: arguments.push_back(file); break;
      case Given::kRedirected:
        options.stdin_path = file;
        arguments.push_back("-");
        break;
      case Given::kPiped:
        options.stdin_path = "pipe";
        arguments.push_back("-");
        break;
      case Given::kFifo: arguments.push_back("pipe"); break;
    }
    RunResult run = RunDurvo(dir_.path(), arguments, options);
    EXPECT_TRUE(fs::is_empty(dir_.path() / "tmp")) << file;
    return run;
  }

  static constexpr Given kEveryWay[] = {Given::kByName, Given::kRedirected,
                                        Given::kPiped, Given::kFifo};
  // The file as that run's messages name it.
  static std::string Named(const std::string& file, Given how) {
    switch (how) {
      case Given::kByName: return file;
      case Given::kRedirected:
      case Given::kPiped: return "-";
      case Given::kFifo: return "pipe";
    }
    return file;
  }
  // The start-up message for `name` (a log, a member, "-", "-:MEMBER"), as
  // read on standard error.
  static std::string Refusal(const std::string& name,
                             const std::string& reason) {
    if (name == "-" || name.starts_with("-:")) {
      const std::string what =
          name == "-" ? "die Standardeingabe"
                      : "die Datei " + name.substr(2) + " in der Standardeingabe";
      return "durvo2: " + what + " laesst sich nicht als Logdatei lesen: " +
             reason + ".\n";
    }
    return "durvo2: die Logdatei " + name + " laesst sich nicht lesen: " +
           reason + ".\n";
  }
};

// The checksum and the length in a gzip member's trailer, and the members
// after the first, are compared: each of these was priced without a word.
// Refused at start-up, the report left as it was, by name and on standard
// input alike.
TEST_F(PackedDamageEndToEnd, ADamagedGzipIsRefusedBeforeTheReportIsTouched) {
  ASSERT_NO_FATAL_FAILURE(Pack("gz", "mailer.log.gz", {"a=mailer.log"}));
  ASSERT_NO_FATAL_FAILURE(Pack("tar.gz", "logs.tgz", {"a.log=mailer.log"}));
  const std::string gz = ReadFile("mailer.log.gz");
  const std::string tgz = ReadFile("logs.tgz");
  const auto flipped = [](std::string bytes, std::size_t from_end) {
    const std::size_t at = bytes.size() - from_end;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
  };
  struct Case {
    std::string file;
    std::string bytes;
    std::string reason;
  };
  const std::string damaged = "Beschaedigt: laesst sich nicht entpacken";
  const Case cases[] = {
      {"crc.gz", flipped(gz, 8), damaged},
      {"length.gz", flipped(gz, 4), damaged},
      {"crc.tgz", flipped(tgz, 8), damaged},
      // `cat a.gz b.gz`, the second member's signature hit: only the first
      // member's calls used to be priced.
      {"second.gz", gz + "\x1F\x8A" + gz.substr(2), damaged},
      {"cut.gz", gz.substr(0, gz.size() - 3), damaged},
  };
  for (const Case& c : cases) {
    WriteFile(c.file, c.bytes);
    for (const Given how : kEveryWay) {
      SCOPED_TRACE(c.file + " given as " + Named(c.file, how));
      const RunResult run = RunOn(c.file, how);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.err, Refusal(Named(c.file, how), c.reason));
      EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    }
  }
  // Zero bytes after the last member are padding, and change nothing.
  WriteFile("padded.gz", gz + std::string(100, '\0'));
  const RunResult padded = RunOn("padded.gz", Given::kByName);
  EXPECT_EQ(padded.exit_status, 0) << padded.err;
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
}

// Whatever the start-up check decides for a log given by name it decides
// for standard input and a FIFO, before the report is touched: a packed
// one that can be read once only is kept in a temporary file of the run's
// own, and read from there, a 7z archive too.
TEST_F(PackedDamageEndToEnd, StandardInputIsCheckedAsAFileGivenByName) {
  ASSERT_NO_FATAL_FAILURE(
      Pack("zip", "two.zip", {"a.log=mailer.log", "b.log=mailer.log"}));
  const std::string zip = ReadFile("two.zip");
  WriteFile("cut.zip", zip.substr(0, zip.size() / 2));
  ASSERT_NO_FATAL_FAILURE(Pack("tar.gz", "logs.tgz", {"a.log=mailer.log"}));
  const std::string tgz = ReadFile("logs.tgz");
  WriteFile("cut.tgz", tgz.substr(0, tgz.size() / 2));
  for (const std::string file : {"cut.zip", "cut.tgz"}) {
    for (const Given how : kEveryWay) {
      const std::string name = Named(file, how);
      SCOPED_TRACE(file + " given as " + name);
      const RunResult run = RunOn(file, how);
      EXPECT_EQ(run.exit_status, 1);
      // The damage shows in the zip's second member; the gzip file around
      // the tar holds the whole archive.
      const std::string member = file == "cut.zip" ? name + ":b.log" : name;
      EXPECT_EQ(run.err,
                Refusal(member, "Beschaedigt: laesst sich nicht entpacken"));
      EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
    }
  }
  // Whole, each is read as the same file given by name.
  std::vector<std::string> whole = {"two.zip", "logs.tgz"};
  if (PackWith("7z", "a -bd logs.7z mailer.log")) whole.push_back("logs.7z");
  for (const std::string& file : whole) {
    const RunResult by_name = RunOn(file, Given::kByName);
    ASSERT_EQ(by_name.exit_status, 0) << by_name.err;
    const std::string report = ReadFile("kosten.txt");
    for (const Given how : {Given::kRedirected, Given::kPiped, Given::kFifo}) {
      SCOPED_TRACE(file + " given as " + Named(file, how));
      const RunResult run = RunOn(file, how);
      EXPECT_EQ(run.exit_status, 0) << run.err;
      EXPECT_EQ(ReadFile("kosten.txt"), report);
    }
  }
}

// The copy of a packed standard input is the run's own: a signal that
// ends the run while it is being made removes it with its directory.
TEST_F(PackedDamageEndToEnd, ASignalRemovesTheCopyOfStandardInput) {
  ASSERT_NO_FATAL_FAILURE(Pack("gz", "mailer.log.gz", {"a=mailer.log"}));
  const std::string gz = ReadFile("mailer.log.gz");
  WriteFile("kosten.txt", kEarlierReport);
  fs::create_directory("tmp");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const pid_t pid = StartDurvo(
      dir_.path(), {"-"},
      {.stdin_path = "pipe",
       .environment = {"TMPDIR=" + (dir_.path() / "tmp").string()}});
  const int writer = ::open("pipe", O_WRONLY);
  ASSERT_GE(writer, 0);
  // The start only: the run copies it and waits for the rest.
  ASSERT_EQ(::write(writer, gz.data(), 600), 600);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto copy_begun = [] {
    for (const auto& directory : fs::directory_iterator("tmp")) {
      if (!fs::is_empty(directory.path())) return true;
    }
    return false;
  };
  while (!copy_begun() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(copy_begun());
  ::kill(pid, SIGTERM);
  const RunResult run = FinishDurvo(pid, dir_.path());
  ::close(writer);
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_TRUE(fs::is_empty("tmp"));
  EXPECT_EQ(ReadFile("kosten.txt"), kEarlierReport);
}

}  // namespace
}  // namespace durvo::testing
