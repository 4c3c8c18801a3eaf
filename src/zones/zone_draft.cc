#include "zones/zone_draft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/digits.h"

namespace durvo {
namespace {

// A code of the draft: as it is written under its zone, and its network.
struct DraftCode {
  std::string written;
  const NetworkCentre* centre;
  double km;
};

// "53,0 km": tenths, with the comma German writes.
std::string Kilometres(double km) {
  const long long tenths = std::llround(km * 10);
  return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10) +
         " km";
}

// The keyword line of a zone by distance (ZoneAtDistance).
std::string_view ZoneName(ZoneCode zone) {
  switch (zone) {
    case kR50:
      return "R50";
    case kR200:
      return "R200";
    default:
      return "FERN";
  }
}

std::string Calls(std::uint64_t calls) {
  return std::to_string(calls) + (calls == 1 ? " Anruf" : " Anrufe");
}

// A code of a log as a line after ENDE shows it: a control byte would end
// the line or drive a terminal that shows the draft.
std::string Shown(std::string_view code) {
  if (code.empty()) return "(leer)";
  std::string shown;
  for (const char c : code) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return shown;
}

// The table's network of a code as a log writes it: with its 0, digits
// alone. Without the 0 it is a local number, which no table entry names.
const NetworkCentre* NetworkOf(std::span<const NetworkCentre> centres,
                               std::string_view code) {
  if (code.size() < 2 || code.front() != '0' || !IsDigits(code)) {
    return nullptr;
  }
  return FindNetworkCentre(centres, code);
}

}  // namespace

std::string ZoneDraft(const NetworkCentre& own,
                      std::span<const NetworkCentre> centres,
                      const DialledCodes* dialled) {
  // Appended piece by piece: GCC 12 at -O3 takes "0" + a temporary string
  // for an overlap (-Wrestrict).
  std::string own_code = "0";
  own_code += own.code;
  std::vector<DraftCode> codes;
  std::vector<std::pair<std::string, std::uint64_t>> unknown;
  std::uint64_t calls = 0;
  if (dialled == nullptr) {
    for (const NetworkCentre& centre : centres) {
      if (&centre == &own || centre.code == own.code) continue;
      std::string written = "0";
      written += centre.code;
      codes.push_back({std::move(written), &centre, DistanceKm(own, centre)});
    }
  } else {
    for (const DialledCodes::Code& code : dialled->codes) {
      calls += code.calls;
      const NetworkCentre* centre = NetworkOf(centres, code.code);
      if (centre == nullptr) {
        unknown.emplace_back(code.code, code.calls);
      } else if (centre->code != own.code) {
        codes.push_back({code.code, centre, DistanceKm(own, *centre)});
      }
    }
    calls += dialled->calls_left_out;
  }
  std::sort(codes.begin(), codes.end(),
            [](const DraftCode& a, const DraftCode& b) {
              return a.written < b.written;
            });
  std::sort(unknown.begin(), unknown.end());

  const std::string source = std::string(kNetworkCentresPublisher) +
                             " (Stand " + std::string(kNetworkCentresDate) +
                             ")";
  std::string text =
      "Vorwahlen fuer durvo2, Entwurf von durvo2 --zonen " + own_code + "\n";
  text +=
      "Die Zonen folgen der Entfernung zwischen den Mitten der Ortsnetze,\n";
  text += "von " + own_code + " aus, nach den Ortsnetzbereichen der\n";
  text += source + ": R50 bis 50 km, R200 bis\n";
  text +=
      "200 km, FERN darueber. Die Mitten sind auf etwa 3 km genau: die\n"
      "Vorwahlen weniger als 5 km von 50 km oder 200 km stehen zum\n"
      "Pruefen hinter ENDE.\n"
      "Der Nahbereich (die Nachbarnetze, die wie CITY kosteten) war eine\n"
      "Liste, keine Entfernung: seine Vorwahlen bitte von Hand von R50\n"
      "nach CITY setzen.\n";
  if (dialled != nullptr) {
    text += "Nur die Vorwahlen der Inlandsanrufe aus den angegebenen Logs (" +
            Calls(calls) + ").\n";
  }
  text += "CITY\n" + own_code + "\n";
  for (const ZoneCode zone : {kR50, kR200, kFern}) {
    text += std::string(ZoneName(zone)) + "\n";
    for (const DraftCode& code : codes) {
      if (ZoneAtDistance(code.km).zone == zone) text += code.written + "\n";
    }
  }
  text += "ENDE\n";

  std::vector<const DraftCode*> near;
  for (const DraftCode& code : codes) {
    // The centres' error and the real boundaries may tip it.
    if (ZoneAtDistance(code.km).across != kNoZone) near.push_back(&code);
  }
  // By distance, so that the limit falls between two lines.
  std::stable_sort(
      near.begin(), near.end(),
      [](const DraftCode* a, const DraftCode* b) { return a->km < b->km; });
  if (!near.empty()) {
    text +=
        "\nZum Pruefen: diese Vorwahlen liegen weniger als 5 km von einer\n"
        "Zonengrenze (50 km oder 200 km); nach den Grenzen der Ortsnetze\n"
        "kann ihre Zone die andere sein. Entfernung der Mitten, Zone im\n"
        "Entwurf:\n";
    for (const DraftCode* code : near) {
      text += "pruefen " + code->written + " " + Kilometres(code->km) + " " +
              std::string(ZoneName(ZoneAtDistance(code->km).zone)) + "\n";
    }
  }
  if (!unknown.empty()) {
    text +=
        "\nUnbekannt: diese Vorwahlen aus den Logs stehen in keinem Ortsnetz\n"
        "der Tabelle (etwa eine Nummer ohne '-' oder ohne Vorwahl): bitte\n"
        "von Hand einordnen.\n";
    for (const auto& [code, code_calls] : unknown) {
      text += "unbekannt " + Shown(code) + " " + Calls(code_calls) + "\n";
    }
  }
  if (dialled != nullptr && dialled->calls_left_out > 0) {
    text += "\nDazu " + Calls(dialled->calls_left_out) +
            " zu weiteren Vorwahlen, die der Entwurf nicht mehr aufnimmt.\n";
  }
  return text;
}

}  // namespace durvo
