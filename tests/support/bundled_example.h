#ifndef DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_
#define DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_

#include <string>
#include <string_view>

namespace durvo::testing {

// What a complete run on the bundled example writes to standard error, for
// its log given as `log`. The log runs backwards three times, as a log put
// together by hand does: 7 January before 5 January (line 27), 5 before 4
// (line 39), 31 December before 2 July (line 121). It dials 0441 and
// 02214711 (a number without its '-', taken whole as the area code), and
// its durvo.cfg has neither code; with one call each, the codes come in
// the order of their text. 0441 is measured from 0221, the one code under
// CITY; 02214711 is no local network's.
// Its dates step back three times by less than half a year.
inline std::string ExampleBackwardDates(std::string_view log = "mailer.log") {
  return "durvo2: Warnung: in " + std::string(log) +
         " liegt das Datum von 3 Anrufen vor dem des Anrufs davor (Zeilen "
         "27, 39, 121); das Jahr wurde dort nicht weitergezaehlt.\n";
}

inline std::string ExampleWarnings(std::string_view log = "mailer.log") {
  return ExampleBackwardDates(log) +
         "durvo2: Warnung: 2 Anrufe wurden nicht berechnet, weil die Vorwahl "
         "in durvo.cfg fehlt: 02214711, 0441 (256 km von 0221, wohl FERN).\n";
}

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_BUNDLED_EXAMPLE_H_
