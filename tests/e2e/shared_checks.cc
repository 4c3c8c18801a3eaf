#include "e2e/shared_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "support/temp_dir.h"

namespace durvo::testing {

ExampleHalves CutExample() {
  const std::string log =
      ReadFile(std::filesystem::path(DURVO_EXAMPLES_DIR) / "mailer.log");
  std::size_t at = 0;
  for (int line = 1; line < 67; ++line) at = log.find("\r\n", at) + 2;
  EXPECT_TRUE(log.substr(at).starts_with("+ 09 Apr 09:00:00 XEN  Mailing to"))
      << "the example changed: line 67 no longer begins a call";
  return {log.substr(0, at), log.substr(at)};
}

std::optional<std::int64_t> Cents(std::string_view text, char separator) {
  const std::size_t point = text.find(separator);
  if (point == std::string_view::npos || point == 0 ||
      text.size() - point != 3 || text.size() > 16) {
    return std::nullopt;
  }
  std::int64_t cents = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == point) continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    cents = cents * 10 + (text[i] - '0');
  }
  return cents;
}

std::int64_t EuroCents(std::int64_t dm_cents) {
  return (dm_cents * 200'000 + 195'583) / 391'166;
}

std::optional<std::int64_t> ReportTotal(const std::string& report) {
  static constexpr std::string_view kLabel = "Die Gesamtkosten betragen --->";
  std::size_t begin = 0;
  for (std::size_t end; (end = report.find("\r\n", begin)) != std::string::npos;
       begin = end + 2) {
    std::string_view line(report.data() + begin, end - begin);
    if (!line.starts_with(kLabel) || !line.ends_with(" DM")) continue;
    line.remove_prefix(kLabel.size());
    line.remove_suffix(3);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    return Cents(line);
  }
  return std::nullopt;
}

std::int64_t ExpectedExampleTotal() {
  const std::optional<std::int64_t> total = ReportTotal(ReadFile(
      std::filesystem::path(DURVO_EXAMPLES_DIR) / "expected" / "kosten.txt"));
  EXPECT_TRUE(total.has_value()) << "the expected report has no total line";
  return total.value_or(-1);
}

std::string GermanCents(std::int64_t cents) {
  const std::string fraction = std::to_string(cents % 100);
  return std::to_string(cents / 100) + ',' + (fraction.size() < 2 ? "0" : "") +
         fraction;
}

std::optional<std::filesystem::path> DebianPython() {
  if (std::filesystem::exists("/usr/bin/python3")) {
    return std::filesystem::path("/usr/bin/python3");
  }
  return FindOnPath("python3");
}

std::optional<std::filesystem::path> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::istringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate =
        std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> TemporaryFilesIn(
    const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".durvo2-") != std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace durvo::testing
