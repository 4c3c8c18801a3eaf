#ifndef DURVO_ZONES_NETWORK_CENTRES_H_
#define DURVO_ZONES_NETWORK_CENTRES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durvo {

// The centre of a German local network (Ortsnetzbereich), by which the
// distance between two area codes is told: the zones of the 1990s went by
// the distance between local networks.
struct NetworkCentre {
  std::string code;        // the area code without its 0: "221"
  std::int32_t east = 0;   // metres, Gauss-Krueger strip 3 (EPSG:31467)
  std::int32_t north = 0;
};

// The shipped table, data/ortsnetze.txt, as its text, and whose data it
// holds as of which day, as its header says: what a text made from it
// names as its source.
std::string_view ShippedNetworkCentres();
inline constexpr std::string_view kNetworkCentresPublisher =
    "Bundesnetzagentur";
inline constexpr std::string_view kNetworkCentresDate = "16.07.2024";

// The lines of a table in that form ("221 3355804 5651826"; '#' begins a
// comment line), sorted by code; a line that is none of them is left out.
std::vector<NetworkCentre> ReadNetworkCentres(std::string_view text);

// The shipped table, read once.
std::span<const NetworkCentre> NetworkCentres();

// The centre of `code`, with or without its leading 0 ("0221", "221");
// nullptr for a code the table does not have.
const NetworkCentre* FindNetworkCentre(std::span<const NetworkCentre> centres,
                                       std::string_view code);

// The straight distance between two centres, in kilometres.
double DistanceKm(const NetworkCentre& a, const NetworkCentre& b);

}  // namespace durvo

#endif  // DURVO_ZONES_NETWORK_CENTRES_H_
