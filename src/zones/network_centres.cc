#include "zones/network_centres.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/digits.h"

namespace durvo {
namespace {

// The next word of `line`, which loses it and the blanks in front.
std::string_view NextWord(std::string_view& line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  line.remove_prefix(start);
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

std::optional<std::int32_t> Metres(std::string_view word) {
  if (word.empty()) return std::nullopt;
  const std::optional<std::uint64_t> value = ReadDigits(word, 8);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace

std::vector<NetworkCentre> ReadNetworkCentres(std::string_view text) {
  std::vector<NetworkCentre> centres;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.starts_with('#')) continue;
    const std::string_view code = NextWord(line);
    const std::optional<std::int32_t> east = Metres(NextWord(line));
    const std::optional<std::int32_t> north = Metres(NextWord(line));
    if (code.empty() || code.size() > 5 || !IsDigits(code) || !east ||
        !north) {
      continue;
    }
    centres.push_back({std::string(code), *east, *north});
  }
  std::sort(centres.begin(), centres.end(),
            [](const NetworkCentre& a, const NetworkCentre& b) {
              return a.code < b.code;
            });
  return centres;
}

std::span<const NetworkCentre> NetworkCentres() {
  static const std::vector<NetworkCentre> centres =
      ReadNetworkCentres(ShippedNetworkCentres());
  return centres;
}

const NetworkCentre* FindNetworkCentre(std::span<const NetworkCentre> centres,
                                       std::string_view code) {
  if (code.starts_with('0')) code.remove_prefix(1);
  const auto found = std::lower_bound(
      centres.begin(), centres.end(), code,
      [](const NetworkCentre& centre, std::string_view key) {
        return centre.code < key;
      });
  if (found == centres.end() || found->code != code) return nullptr;
  return &*found;
}

double DistanceKm(const NetworkCentre& a, const NetworkCentre& b) {
  return std::hypot(static_cast<double>(a.east - b.east),
                    static_cast<double>(a.north - b.north)) /
         1000;
}

}  // namespace durvo
