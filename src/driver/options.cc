#include "driver/options.h"

#include <string_view>

#include "base/month.h"

namespace durvo {
namespace {

// Takes an option's argument into `options`, or returns why it cannot.
using ValueTaker = std::optional<std::string> (*)(const std::string& value,
                                                  Options& options);

std::optional<std::string> TakeMonth(const std::string& value,
                                     Options& options) {
  if (const auto month = MonthNumber(value)) {
    options.month = *month;
    return std::nullopt;
  }
  for (unsigned month = 1; month <= 12; ++month) {
    if (value == std::to_string(month)) {
      options.month = month;
      return std::nullopt;
    }
  }
  return "durvo2: ungueltiger Monat '" + value +
         "' fuer --month (Jan ... Dec oder 1 ... 12)";
}

std::optional<std::string> TakeColour(const std::string& value,
                                      Options& options) {
  if (value == "auto") {
    options.colour = ColourChoice::kAuto;
  } else if (value == "always") {
    options.colour = ColourChoice::kAlways;
  } else if (value == "never") {
    options.colour = ColourChoice::kNever;
  } else {
    return "durvo2: ungueltiger Wert '" + value +
           "' fuer --color (auto, always oder never)";
  }
  return std::nullopt;
}

std::optional<std::string> TakeCsvPath(const std::string& value,
                                       Options& options) {
  if (value.empty()) return "durvo2: --csv braucht einen Dateinamen";
  options.csv_path = value;
  return std::nullopt;
}

// Every option, in one table: adding one is adding a row. An option has
// either a flag it sets or an argument it takes.
struct OptionRow {
  std::string_view long_name;
  char short_name;  // 0: none
  bool Options::*flag;
  ValueTaker take_value;
};

constexpr OptionRow kOptions[] = {
    {"--help", 'h', &Options::help, nullptr},
    {"--version", 'V', &Options::version, nullptr},
    {"--month", 0, nullptr, TakeMonth},
    {"--csv", 0, nullptr, TakeCsvPath},
    {"--summary", 0, &Options::summary, nullptr},
    {"--color", 0, nullptr, TakeColour},
    {"--quiet", 'q', &Options::quiet, nullptr},
};

const OptionRow* Find(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.long_name ||
        (row.short_name != 0 && name.size() == 2 &&
         name[1] == row.short_name)) {
      return &row;
    }
  }
  return nullptr;
}

std::string Unknown(const std::string& argument) {
  return "durvo2: unbekannte Option '" + argument + "' (Hilfe: durvo2 --help)";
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
    // "--month=Nov" as well as "--month Nov".
    const std::size_t equals =
        argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const OptionRow* option = Find(name);
    if (option == nullptr) return Unknown(argument);
    if (option->take_value == nullptr) {
      if (equals != std::string::npos) return Unknown(argument);
      options.*(option->flag) = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return "durvo2: " + name + " braucht einen Wert (Hilfe: durvo2 --help)";
    }
    if (auto error = option->take_value(value, options)) return error;
  }
  options.operands.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                          arguments.end());
  return std::nullopt;
}

std::string UsageText(const std::string& current_directory) {
  return
      "Aufruf: durvo2 [OPTION]... [--] LOGDATEI\n"
      "\n"
      "Berechnet, was die abgehenden Anrufe eines Mailers gekostet haben:\n"
      "liest das Log LOGDATEI, ordnet jede Verbindung einer Tarifzone zu und\n"
      "berechnet sie in Einheiten zu 0,12 DM (Kalender von 1996).\n"
      "\n"
      "Dateien im aktuellen Verzeichnis, jetzt " + current_directory + "\n"
      "(durvo.cfg wird dort gesucht, nicht neben dem Programm):\n"
      "  durvo.cfg   Vorwahltabelle (wird gelesen)\n"
      "  kosten.txt  Kostenbericht, Codepage 437 (wird neu geschrieben)\n"
      "  delme.txt   Index zwischen den zwei Durchlaeufen (bleibt leer)\n"
      "\n"
      "Optionen:\n"
      "  --month M       nur die Anrufe, die im Monat M begonnen haben\n"
      "                  (Jan ... Dec wie im Log, oder 1 ... 12)\n"
      "  --csv DATEI     alle Anrufe zusaetzlich als CSV (UTF-8) in DATEI\n"
      "  --summary       nach der Summe eine Uebersicht: Zonen, Monate,\n"
      "                  teuerste Nummern, fehlende Vorwahlen\n"
      "  --color=WANN    Farben: auto (auf einem Terminal, ausser mit\n"
      "                  NO_COLOR oder TERM=dumb), always oder never\n"
      "  -q, --quiet     keine Warnungen auf der Standardfehlerausgabe\n"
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
      "  2    falsche Option, oder zwei Dateien des Laufs sind dieselbe\n"
      "  130  mit Strg+C abgebrochen\n"
      "  216  Ein-/Ausgabefehler\n";
}

}  // namespace durvo
