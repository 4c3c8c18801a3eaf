#include "driver/options.h"

#include <string_view>

namespace durvo {
namespace {

// Every option, in one table: adding one is adding a row.
struct OptionSpec {
  std::string_view long_name;
  char short_name;  // 0: none
  bool Options::*flag;
};

constexpr OptionSpec kOptions[] = {
    {"--help", 'h', &Options::help},
    {"--version", 'V', &Options::version},
};

const OptionSpec* Find(std::string_view argument) {
  for (const OptionSpec& spec : kOptions) {
    if (argument == spec.long_name ||
        (spec.short_name != 0 && argument.size() == 2 &&
         argument[1] == spec.short_name)) {
      return &spec;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> ParseOptions(std::span<const std::string> arguments,
                                        Options& options) {
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      ++i;
      break;
    }
    // "-" alone names a file, as it does for other tools.
    if (argument.size() < 2 || argument[0] != '-') break;
    const OptionSpec* spec = Find(argument);
    if (spec == nullptr) {
      return "durvo2: unbekannte Option '" + argument +
             "' (Hilfe: durvo2 --help)";
    }
    options.*(spec->flag) = true;
  }
  options.operands.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                          arguments.end());
  return std::nullopt;
}

const char* UsageText() {
  return
      "Aufruf: durvo2 [OPTION]... [--] LOGDATEI\n"
      "\n"
      "Berechnet, was die abgehenden Anrufe eines Mailers gekostet haben:\n"
      "liest das Log LOGDATEI, ordnet jede Verbindung einer Tarifzone zu und\n"
      "berechnet sie in Einheiten zu 0,12 DM (Kalender von 1996).\n"
      "\n"
      "Dateien im aktuellen Verzeichnis:\n"
      "  durvo.cfg   Vorwahltabelle (wird gelesen)\n"
      "  kosten.txt  Kostenbericht, Codepage 437 (wird neu geschrieben)\n"
      "  delme.txt   Index zwischen den zwei Durchlaeufen (bleibt leer)\n"
      "\n"
      "Optionen:\n"
      "  -h, --help      diese Hilfe zeigen\n"
      "  -V, --version   die Version zeigen\n"
      "  --              Ende der Optionen (fuer eine LOGDATEI, die mit -\n"
      "                  beginnt)\n"
      "\n"
      "Rueckgabewert:\n"
      "  0    Lauf vollstaendig\n"
      "  1    keine Logdatei angegeben, Logdatei nicht gefunden, durvo.cfg\n"
      "       fehlt oder ist unvollstaendig, oder ein anderer Lauf arbeitet\n"
      "       gerade in diesem Verzeichnis\n"
      "  2    falsche Option\n"
      "  130  mit Strg+C abgebrochen\n"
      "  216  Ein-/Ausgabefehler\n";
}

}  // namespace durvo
