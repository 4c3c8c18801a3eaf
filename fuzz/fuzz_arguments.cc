// Whole command lines: the input, split at NUL bytes, is the argument
// vector. What parses is run in process on the bundled example's table and
// a few calls of its log, and must end the way the exit statuses promise:
// a complete report after 0, none after a start-up message or a wrong
// option, and the run's inputs left as they were.
//
// The program writes where its file arguments point. Only bare names are
// run, so that nothing the fuzzer invents lands outside the scratch
// directory or on the fuzzer's own files. Beside the log lie the same calls
// packed, as mailer.log.gz and as the two members of logs.tgz, for the
// arguments to name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check.h"
#include "console/messages.h"
#include "console/plain_console.h"
#include "console/tone.h"
#include "driver/file_names.h"
#include "driver/options.h"
#include "driver/program.h"
#include "platform/file_system.h"
#include "report_check.h"
#include "scratch_directory.h"
#include "support/temp_dir.h"

#include <zlib.h>

namespace {

using durvo::fuzz::Fail;
using durvo::fuzz::Visible;
namespace fs = std::filesystem;

constexpr std::size_t kMaxArguments = 16;
constexpr std::size_t kMaxArgumentLength = 64;
constexpr int kFileErrorStatus = 216;

constexpr std::string_view kLogName = "mailer.log";
constexpr std::string_view kGzipName = "mailer.log.gz";
constexpr std::string_view kTarName = "logs.tgz";

// examples/durvo.cfg.
constexpr std::string_view kTable =
    "Vorwahlen fuer durvo2, Standort Koeln\r\n"
    "CITY\r\n0221\r\n"
    "R50\r\n02203\r\n0228\r\n02232\r\n"
    "R200\r\n0211\r\n0201\r\n0231\r\n"
    "FERN\r\n030\r\n040\r\n089\r\n069\r\n0711\r\n"
    "ENDE\r\n"
    "Hinter ENDE darf beliebiger Text stehen.\r\n";

// Calls of examples/mailer.log from five months, for --month, --von and
// --bis to choose from: a call over midnight, 29 February (which --jahr
// may make a day that does not exist), an area code missing from the
// table, a failed call, and Christmas Day.
constexpr std::string_view kLog =
    "+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010\r\n"
    "+ 02 Jan 09:15:01 XEN  Dialling 0221-4711 (Koeln Nord)\r\n"
    "+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34\r\n"
    "+ 02 Jan 09:15:59 XEN  Connection closed after 2:15 min, 1543 cps\r\n"
    "+ 05 Jan 23:50:00 XEN  Mailing to 2:2410/100\r\n"
    "+ 05 Jan 23:50:01 XEN  Dialling 030-2345678 (Berlin)\r\n"
    "+ 05 Jan 23:50:31 XEN  Connected at 28800/V.34\r\n"
    "+ 06 Jan 00:20:05 XEN  Connection closed after 30:00 min, 1543 cps\r\n"
    "+ 09 Jan 10:00:00 XEN  Mailing to 2:2426/1050\r\n"
    "+ 09 Jan 10:00:01 XEN  Dialling 0441-77777 (Oldenburg)\r\n"
    "+ 09 Jan 10:00:31 XEN  Connected at 28800/V.34\r\n"
    "+ 09 Jan 10:00:59 XEN  Connection closed after 3:00 min, 1543 cps\r\n"
    "+ 29 Feb 18:00:00 XEN  Mailing to 2:2480/1\r\n"
    "+ 29 Feb 18:00:01 XEN  Dialling 089-1234567 (Muenchen)\r\n"
    "+ 29 Feb 18:00:31 XEN  Connected at 28800/V.34\r\n"
    "+ 29 Feb 18:00:59 XEN  Connection closed after 2:00 min, 1543 cps\r\n"
    "+ 13 Jun 12:00:00 XEN  Mailing to 1:278/600\r\n"
    "+ 13 Jun 12:00:01 XEN  Dialling 00-1-212-5551234 (New York)\r\n"
    "+ 13 Jun 12:00:31 XEN  Connected at 28800/V.34\r\n"
    "+ 13 Jun 12:00:59 XEN  Connection closed after 4:10 min, 1543 cps\r\n"
    "+ 14 Jun 12:00:00 XEN  Mailing to 1:278/600\r\n"
    "+ 14 Jun 12:00:01 XEN  Dialling 00-1-212-5551234 (New York)\r\n"
    "+ 14 Jun 12:00:31 XEN  Connected at 28800/V.34\r\n"
    "+ 14 Jun 12:00:59 XEN  Mail failed 4:10 min, carrier lost\r\n"
    "+ 25 Dec 11:00:00 XEN  Mailing to 2:2426/1010\r\n"
    "+ 25 Dec 11:00:01 XEN  Dialling 0221-4711 (Koeln Nord)\r\n"
    "+ 25 Dec 11:00:31 XEN  Connected at 28800/V.34\r\n"
    "+ 25 Dec 11:00:59 XEN  Connection closed after 0:00 min, 1543 cps\r\n";

// `bytes` as a gzip file.
std::string Gzipped(std::string_view bytes) {
  z_stream stream{};
  // 16: with gzip's header and trailer.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS,
                   8, Z_DEFAULT_STRATEGY) != Z_OK) {
    Fail("zlib cannot pack");
  }
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())),
                     '\0');
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));  // NOLINT
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Fail("zlib cannot pack");
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// A ustar archive of the members (name, bytes), with its two end blocks.
std::string Tar(
    const std::vector<std::pair<std::string, std::string_view>>& members) {
  std::string tar;
  for (const auto& [name, bytes] : members) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    const auto octal = [&](std::size_t at, std::size_t width,
                           std::size_t value) {
      std::string digits(width - 1, '0');
      for (std::size_t i = width - 1; i-- > 0; value /= 8) {
        digits[i] = static_cast<char>('0' + value % 8);
      }
      header.replace(at, digits.size(), digits);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, bytes.size());
    octal(136, 12, 0);
    header[156] = '0';
    header.replace(257, 8, std::string_view("ustar\0" "00", 8));
    header.replace(148, 8, std::string(8, ' '));
    std::size_t sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    octal(148, 7, sum);
    tar += header;
    tar += bytes;
    tar.append((512 - bytes.size() % 512) % 512, '\0');
  }
  return tar + std::string(1024, '\0');
}

// The arguments, or nothing when there are too many or one is too long.
std::optional<std::vector<std::string>> SplitArguments(std::string_view data) {
  std::vector<std::string> arguments;
  if (data.empty()) return arguments;
  for (;;) {
    const std::size_t end = data.find('\0');
    if (arguments.size() == kMaxArguments) return std::nullopt;
    const std::string_view argument = data.substr(0, end);
    if (argument.size() > kMaxArgumentLength) return std::nullopt;
    arguments.emplace_back(argument);
    if (end == std::string_view::npos) return arguments;
    data.remove_prefix(end + 1);
  }
}

// A name in the scratch directory, and no way out of it: no directory, no
// dot file, no "." or "..", and not standard input, which a fuzz process
// may hold open on a terminal.
bool IsBareName(std::string_view name) {
  return name != durvo::kStandardInputName &&
         name.find('/') == std::string_view::npos && !name.starts_with('.');
}

// Standard output ("-") as an output's file would be the fuzzer's own.
bool FilesStayInScratch(const durvo::Options& options) {
  for (const durvo::OutputRequest& output : options.outputs) {
    if (!IsBareName(output.path)) return false;
  }
  return std::all_of(options.logs.begin(), options.logs.end(), IsBareName);
}

// Every input starts from the same directory: files an earlier input left
// must not stand in for missing ones.
void PrepareDirectory() {
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    fs::remove_all(entry.path());
  }
  durvo::testing::WriteFile(durvo::kConfigFileName, kTable);
  durvo::testing::WriteFile(kLogName, kLog);
  static const std::string gzipped = Gzipped(kLog);
  // Cut between two calls: a log of January, and one from February on.
  static const std::string tar = [] {
    const std::size_t cut = kLog.find("+ 29 Feb 18:00:00");
    return Gzipped(Tar({{"jan.log", kLog.substr(0, cut)},
                        {"feb-dez.log", kLog.substr(cut)}}));
  }();
  durvo::testing::WriteFile(kGzipName, gzipped);
  durvo::testing::WriteFile(kTarName, tar);
}

bool Exists(std::string_view name) {
  std::error_code error;
  return fs::exists(fs::path(name), error);
}

void CheckCompleteRun(const durvo::Options& options) {
  const durvo::fuzz::ReportSummary summary = durvo::fuzz::CheckCompleteReport(
      durvo::testing::ReadFile(durvo::kReportFileName));
  if (summary.total_cents != summary.entry_cents) {
    Fail("total " + summary.total_text + " DM is not the sum of the entries");
  }
  for (const durvo::OutputRequest& output : options.outputs) {
    if (!Exists(output.path)) Fail("no file " + Visible(output.path));
  }
}

void CheckRun(const durvo::Options& options) {
  PrepareDirectory();
  std::ostringstream console_out;
  std::istringstream console_in;
  std::ostringstream errors;
  int status = 0;
  {
    durvo::PlainConsole console(console_out, console_in);
    durvo::SilentTonePlayer tone_player;
    durvo::Messages messages(errors, /*utf8=*/false);
    status = durvo::RunProgram(
        {durvo::FileSystem::Default(), console, tone_player, messages, -1},
        options);
  }
  switch (status) {
    case durvo::kExitOk:
      CheckCompleteRun(options);
      break;
    case durvo::kExitUsageOrInput:
    case durvo::kExitUsage:
      // Refused at start-up, before the report is touched.
      if (Exists(durvo::kReportFileName)) {
        Fail("a report after status " + std::to_string(status),
             Visible(errors.str()));
      }
      break;
    case kFileErrorStatus:
      break;
    default:
      Fail("exit status " + std::to_string(status), Visible(errors.str()));
  }
  if (durvo::testing::ReadFile(durvo::kConfigFileName) != kTable ||
      durvo::testing::ReadFile(kLogName) != kLog ||
      durvo::testing::ReadFile(kGzipName) != Gzipped(kLog)) {
    Fail("the run wrote over one of its inputs", Visible(errors.str()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto arguments = SplitArguments(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!arguments) return -1;  // not worth keeping in the corpus
  durvo::Options options;
  if (!durvo::ParseOptions(*arguments, options).ok() || options.help ||
      options.version || !FilesStayInScratch(options)) {
    return 0;
  }
  const durvo::fuzz::InScratchDirectory in_scratch;
  try {
    CheckRun(options);
  } catch (const std::exception& error) {
    Fail("exception out of the run", error.what());
  }
  return 0;
}
