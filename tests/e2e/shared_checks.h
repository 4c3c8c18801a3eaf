#ifndef DURVO_TESTS_E2E_SHARED_CHECKS_H_
#define DURVO_TESTS_E2E_SHARED_CHECKS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durvo::testing {

// The bundled example log in two pieces, cut before line 67, where the
// call of 9 April begins: two logs that together hold the example's calls.
struct ExampleHalves {
  std::string first;
  std::string second;
};
ExampleHalves CutExample();

// "116.76" (report, CSV, summary; or "116,76" on the page, with ',' as the
// separator) -> 11676. Anything but digits, the separator and two decimals
// is nullopt, so that a badly formatted amount cannot slip into a sum;
// fifteen digits are far more than any amount and still fit the sum.
std::optional<std::int64_t> Cents(std::string_view text, char separator = '.');

// DM cents as euro cents at the fixed rate of 1.95583 DM, rounded to the
// nearest cent, in whole numbers. No amount of DM falls on a half cent of
// euro (195583 shares no factor with 100000), so no rule for halves is
// needed.
std::int64_t EuroCents(std::int64_t dm_cents);

// The amount of a report's total line ("Die Gesamtkosten betragen --->
// 116.76 DM"), in cents; nullopt without one.
std::optional<std::int64_t> ReportTotal(const std::string& report);

// The total of the bundled example's expected report, in cents: the one
// place its figure lives, so that a tariff change moves it in every test.
std::int64_t ExpectedExampleTotal();

// Cents as the page and the German texts write them: 11676 -> "116,76".
std::string GermanCents(std::int64_t cents);

// The temporary files the tool left in `directory` (names with
// ".durvo2-" in them): none, after any run that ended as it should.
std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& directory);

// The program as the shell would find it, or nullopt: a test that needs a
// tool (strace, say) skips where it is missing.
std::optional<std::filesystem::path> FindOnPath(const std::string& program);

// Debian's python3, in which the modules of its packages load (openpyxl,
// sqlite3): /usr/bin/python3, which need not be the python3 first on the
// PATH; that one where there is none.
std::optional<std::filesystem::path> DebianPython();

}  // namespace durvo::testing

#endif  // DURVO_TESTS_E2E_SHARED_CHECKS_H_
