#ifndef DURVO_ZONES_NETWORK_CENTRES_H_
#define DURVO_ZONES_NETWORK_CENTRES_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace durvo {

// The centre of a German local network (Ortsnetzbereich), by which the
// distance between two area codes is told: the zones of the 1990s went by
// the distance between local networks.
struct NetworkCentre {
  std::string_view code;   // the area code without its 0: "221"
  std::int32_t east = 0;   // metres, Gauss-Krueger strip 3 (EPSG:31467)
  std::int32_t north = 0;
};

// Whom the table's figures come from, and of when, as the drafts name
// them; the table's header says the same.
inline constexpr std::string_view kNetworkCentresPublisher =
    "Bundesnetzagentur";
inline constexpr std::string_view kNetworkCentresDate = "16.07.2024";

// Every local network's centre, sorted by code: data/ortsnetze.txt, built
// into the tool as an array, so that a run that names a missing code pays
// nothing for reading it.
std::span<const NetworkCentre> NetworkCentres();
// The table's header (its '#' lines): source, date, terms, accuracy.
std::string_view NetworkTableHeader();

// The centre of `code`, with or without its leading 0 ("0221", "221");
// nullptr for a code the table does not have.
const NetworkCentre* FindNetworkCentre(std::span<const NetworkCentre> centres,
                                       std::string_view code);

// The straight distance between two centres, in kilometres.
double DistanceKm(const NetworkCentre& a, const NetworkCentre& b);

}  // namespace durvo

#endif  // DURVO_ZONES_NETWORK_CENTRES_H_
