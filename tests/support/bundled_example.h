#ifndef DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_
#define DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_

#include <string_view>

namespace durvo::testing {

// What a complete run on the bundled example writes to standard error. Its
// log dials 0441 and 02214711 (a number without its '-', taken whole as
// the area code), and its durvo.cfg has neither code; with one call each,
// the codes come in the order of their text.
inline constexpr std::string_view kExampleWarning =
    "durvo2: Warnung: 2 Anrufe wurden nicht berechnet, weil die Vorwahl in "
    "durvo.cfg fehlt: 02214711, 0441.\n";

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_
