// A one-off check, run by hand (build target count_units_check): that
// CountUnits, which takes whole runs of subtractions at once, gives exactly
// the counts of the rule's one-by-one subtraction, CountUnitsOneByOne, for
// every whole-second duration from 0 to 100,000 s and every unit length the
// tariffs use; then for a sample of longer calls up to the longest duration
// a log can write (99,999:99 minutes). Prints one line per unit length and
// the totals; exits 1 on any difference.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <variant>

#include "charging/charge_units.h"
#include "charging/shipped_tariffs.h"
#include "charging/tariff_text.h"
#include "zones/zone_table.h"

namespace {

std::set<double> UnitLengthsOfTheTariffs() {
  std::set<double> lengths;
  for (const durvo::ShippedTariffFile& file : durvo::ShippedTariffFiles()) {
    const auto read = durvo::ReadTariff(file.text);
    const auto* tariff = std::get_if<durvo::Tariff>(&read);
    if (tariff == nullptr) {
      std::fprintf(stderr, "%s: cannot be read\n",
                   std::string(file.file_name).c_str());
      std::exit(1);
    }
    for (const double length : durvo::UnitLengthsOf(*tariff)) {
      lengths.insert(length);
    }
  }
  return lengths;
}

}  // namespace

int main() {
  constexpr int kExhaustiveUpTo = 100'000;
  constexpr double kLongestDuration = 99'999 * 60 + 99;
  constexpr int kLongerSamples = 20'000;

  std::int64_t cases = 0;
  std::int64_t differences = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::set<double> lengths = UnitLengthsOfTheTariffs();
  for (double length : lengths) {
    const auto length_start = std::chrono::steady_clock::now();
    std::int64_t length_differences = 0;
    const auto compare = [&](double seconds) {
      ++cases;
      const std::int64_t batched = durvo::CountUnits(seconds, length);
      const std::int64_t one_by_one =
          durvo::CountUnitsOneByOne(seconds, length);
      if (batched != one_by_one) {
        if (length_differences < 3) {
          std::printf("  DIFFERENT: %.0f s at %g s: %lld, one by one %lld\n",
                      seconds, length, static_cast<long long>(batched),
                      static_cast<long long>(one_by_one));
        }
        ++length_differences;
      }
    };
    for (int seconds = 0; seconds <= kExhaustiveUpTo; ++seconds) {
      compare(seconds);
    }
    std::mt19937_64 random(1996);
    std::uniform_int_distribution<std::int64_t> longer(
        kExhaustiveUpTo, static_cast<std::int64_t>(kLongestDuration));
    for (int i = 0; i < kLongerSamples; ++i) {
      compare(static_cast<double>(longer(random)));
    }
    compare(kLongestDuration);
    differences += length_differences;
    std::printf(
        "unit length %6g s: 0..%d s and %d longer, %lld differences, "
        "%.2f s\n",
        length, kExhaustiveUpTo, kLongerSamples + 1,
        static_cast<long long>(length_differences),
        std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                      length_start)
            .count());
  }
  std::printf(
      "%zu unit lengths, %lld cases, %lld differences, %.1f s\n",
      lengths.size(), static_cast<long long>(cases),
      static_cast<long long>(differences),
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count());
  return differences == 0 ? 0 : 1;
}
