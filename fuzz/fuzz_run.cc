// The whole run on a fuzzed mailer log, against a fixed, valid area-code
// table. Nothing can fail on disk here, so every run must end normally with
// a report made of whole pieces whose total is the sum of its entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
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
#include "platform/packed_file.h"
#include "report_check.h"
#include "scratch_directory.h"
#include "support/temp_dir.h"

namespace {

using durvo::fuzz::Fail;
using durvo::fuzz::Visible;
namespace fs = std::filesystem;

constexpr std::string_view kLogName = "mailer.log";

// The codes of the bundled example, so that seeds reach every domestic
// zone, with free text in front of CITY and a code behind ENDE that must
// count as missing.
constexpr std::string_view kTable =
    "Vorwahlen zum Fuzzen\r\n"
    "CITY\r\n0221\r\n"
    "R50\r\n02203\r\n0228\r\n02232\r\n"
    "R200\r\n0211\r\n0201\r\n0231\r\n"
    "FERN\r\n030\r\n040\r\n089\r\n069\r\n0711\r\n"
    "ENDE\r\n"
    "0441\r\n";

constexpr std::string_view kConsoleTotal =
    "Die Gesamtkosten betragen --------------------------------->  ";

// The scratch directory lasts the whole process, and so does the table in
// it: written for the first input, then only read.
void WriteTableOnce() {
  static const bool written = [] {
    durvo::testing::WriteFile(durvo::kConfigFileName, kTable);
    return true;
  }();
  static_cast<void>(written);
}

// Files of an earlier input must not stand in for missing ones.
void RemoveOutputs() {
  std::error_code ignored;
  fs::remove(durvo::kReportFileName, ignored);
  fs::remove(durvo::kIndexFileName, ignored);
}

void CheckRun(std::string_view log) {
  durvo::testing::WriteFile(kLogName, log);
  RemoveOutputs();

  std::ostringstream console_out;
  std::istringstream console_in;
  durvo::PlainConsole console(console_out, console_in);
  durvo::SilentTonePlayer tone_player;
  std::ostringstream errors;
  durvo::Messages messages(errors, /*utf8=*/false);
  durvo::Options options;
  options.logs = {std::string(kLogName)};
  const int status = durvo::RunProgram(
      {durvo::FileSystem::Default(), console, tone_player, messages, -1},
      options);
  const std::string listing = console_out.str();
  // A packed log that cannot be unpacked is refused at start-up, which
  // reads it whole: no report is touched, and no scan finds damage the
  // check let pass.
  if (durvo::LooksPacked(log.substr(0, durvo::kPackedHeadSize))) {
    if (status == durvo::kExitFileFailed) {
      Fail("a packed log that passed its start-up check failed later",
           Visible(errors.str()));
    }
    if (status == durvo::kExitUsageOrInput) {
      if (fs::exists(durvo::kReportFileName)) {
        Fail("a report after a packed log was refused at start-up");
      }
      return;
    }
  }
  if (status != durvo::kExitOk) {
    Fail("exit status " + std::to_string(status) + " with a valid table",
         Visible(listing.substr(listing.size() -
                                std::min<std::size_t>(listing.size(), 300))));
  }

  if (!fs::is_regular_file(durvo::kReportFileName)) Fail("no report");
  const durvo::fuzz::ReportSummary summary = durvo::fuzz::CheckCompleteReport(
      durvo::testing::ReadFile(durvo::kReportFileName));
  if (summary.total_cents != summary.entry_cents) {
    Fail("total " + summary.total_text + " DM is not the sum of the entries",
         std::to_string(summary.entry_cents) + " cents in " +
             std::to_string(summary.entries) + " entries");
  }
  const std::string console_total =
      std::string(kConsoleTotal) + summary.total_text + " DM\n";
  if (listing.find(console_total) == std::string::npos) {
    Fail("the listing lacks the report's total", Visible(console_total));
  }

  std::error_code error;
  if (!fs::is_regular_file(durvo::kIndexFileName, error)) {
    Fail("index file missing after the run");
  }
  if (fs::file_size(durvo::kIndexFileName) != 0) {
    Fail("index file not empty after the run");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const durvo::fuzz::InScratchDirectory in_scratch;
  WriteTableOnce();
  try {
    CheckRun(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& error) {
    Fail("exception out of the run", error.what());
  }
  return 0;
}
