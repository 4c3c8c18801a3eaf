#include "driver/options.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/digits.h"
#include "base/month.h"
#include "calendar/calendar_date.h"
#include "calendar/holidays.h"
#include "calendar/written_date.h"
#include "console/messages.h"
#include "console/text_form.h"
#include "output/file_output.h"
#include "platform/packed_file.h"
#include "platform/workbook.h"
#include "zones/network_centres.h"

namespace durvo {
namespace {

// Takes an option's argument into `options`, or refuses it with the
// message that says why. `name` is the option as the user wrote it.
using ValueTaker = Status (*)(std::string_view name, const std::string& value,
                              Options& options);

// A month's name as --month takes it, lower case, with Ä as ä.
std::string FoldedMonthName(std::string_view text) {
  std::string folded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if (text.substr(i, 2) == "\xC3\x84") {  // Ä
      folded += "\xC3\xA4";
      ++i;
    } else {
      folded += c;
    }
  }
  return folded;
}

// The names --month takes for each month, in any case: the log's English
// abbreviations, German names and abbreviations, and the English names.
// "Maer" is how the tool's own texts write "Mär" where they write no
// umlauts, so that the warning's --month can be typed again.
constexpr std::array<std::array<std::string_view, 7>, 12> kMonthNames = {{
    {"jan", "januar", "january"},
    {"feb", "februar", "february"},
    {"mar", "m\xC3\xA4r", "mrz", "m\xC3\xA4rz", "maer", "maerz", "march"},
    {"apr", "april"},
    {"may", "mai"},
    {"jun", "juni", "june"},
    {"jul", "juli", "july"},
    {"aug", "august"},
    {"sep", "sept", "september"},
    {"oct", "okt", "oktober", "october"},
    {"nov", "november"},
    {"dec", "dez", "dezember", "december"},
}};

Status TakeColour(std::string_view name, const std::string& value,
                  Options& options) {
  if (value == "auto") {
    options.colour = ColourChoice::kAuto;
  } else if (value == "always") {
    options.colour = ColourChoice::kAlways;
  } else if (value == "never") {
    options.colour = ColourChoice::kNever;
  } else {
    return Status::BadUsage("ungültiger Wert '" + Quoted(value) + "' für " +
                            std::string(name) + " (auto, always oder never)");
  }
  return Status::Ok();
}

// The file of a file output (FileOutputKinds()); "-" is standard output,
// for one of them at most.
Status TakeOutputPath(std::string_view name, const std::string& value,
                      Options& options) {
  if (value.empty()) {
    return Status::BadUsage("" + std::string(name) +
                            " braucht einen Dateinamen");
  }
  if (value == kStandardOutputName) {
    for (const OutputRequest& request : options.outputs) {
      if (request.path == kStandardOutputName) {
        return Status::BadUsage(
            "nur eine Ausgabe kann auf die Standardausgabe (-) "
            "gehen");
      }
    }
  }
  for (const FileOutputKind& kind : FileOutputKinds()) {
    if (kind.option != name) continue;
    if (kind.built_in != nullptr && !kind.built_in()) {
      return Status::BadUsage(std::string(name) +
                              ": diese Ausgabe von durvo2 schreibt keine " +
                              std::string(kind.not_written) + " (ohne " +
                              std::string(kind.library) + " gebaut)");
    }
    options.outputs.push_back({&kind, value});
  }
  return Status::Ok();
}

Status TakeYear(std::string_view name, const std::string& value,
                Options& options) {
  const std::optional<std::uint64_t> digits =
      value.size() == 4 ? ReadDigits(value, 4) : std::nullopt;
  const int year = static_cast<int>(digits.value_or(0));
  if (!digits || year < kFirstCalendarYear || year > kLastCalendarYear) {
    return Status::BadUsage("ungültiges Jahr '" + Quoted(value) + "' für " +
                            std::string(name) + " (" +
                            std::to_string(kFirstCalendarYear) + " ... " +
                            std::to_string(kLastCalendarYear) + ")");
  }
  options.years.push_back({year, options.logs.size()});
  return Status::Ok();
}

Status TakeTariff(std::string_view name, const std::string& value,
                  Options& options) {
  if (value.empty()) {
    return Status::BadUsage(std::string(name) +
                            " braucht datum, einen Tarifnamen oder eine "
                            "Tarifdatei (Liste: durvo2 --tarife)");
  }
  if (name == "--tarif-zeigen") {
    options.shown_tariff = value;
  } else {
    options.tariff_choices.push_back(value);
  }
  return Status::Ok();
}

Status TakeLineKind(std::string_view name, const std::string& value,
                    Options& options) {
  if (value == "analog") {
    options.line_kind = LineKind::kAnalog;
  } else if (value == "isdn") {
    options.line_kind = LineKind::kIsdn;
  } else {
    return Status::BadUsage("ungültiger Anschluss '" + Quoted(value) +
                            "' für " + std::string(name) +
                            " (analog oder isdn)");
  }
  return Status::Ok();
}

// The own area code for --zonen, as a user writes it: "0221" or "221".
// Whether a network has it is the draft's to say, with the table's source.
Status TakeOwnCode(std::string_view name, const std::string& value,
                   Options& options) {
  if (value.empty() || value.size() > 6 || !IsDigits(value)) {
    return Status::BadUsage("ungültige Vorwahl '" + Quoted(value) + "' für " +
                            std::string(name) +
                            " (die eigene Vorwahl, etwa 0221)");
  }
  options.zone_draft_code = value;
  return Status::Ok();
}

// The caller's own area code, which the warning of missing codes measures
// from: a local network's, or the warning would measure from nowhere.
Status TakeOwnAreaCode(std::string_view name, const std::string& value,
                       Options& options) {
  if (value.empty() || value.size() > 6 || !IsDigits(value) ||
      value.starts_with("00")) {
    return Status::BadUsage("ungültige Vorwahl '" + Quoted(value) + "' für " +
                            std::string(name) + " (Ziffern, etwa 0221)");
  }
  if (FindNetworkCentre(NetworkCentres(), value) == nullptr) {
    return Status::BadUsage("unbekannte Vorwahl '" + Quoted(value) + "' für " +
                            std::string(name) +
                            " (kein Ortsnetz in Deutschland hat sie)");
  }
  options.own_area_code = value;
  return Status::Ok();
}

// --month, --von and --bis are read once --jahr is known, wherever it
// stands.
struct DateTexts {
  std::optional<std::string> month;
  std::optional<std::string> from;
  std::optional<std::string> until;
};

// Every option, in one table, in the order --help lists them: adding one
// is adding a row, and the file outputs' rows are those of
// FileOutputKinds(). An option has either a flag it sets or an argument it
// takes; one that takes an argument may be given once only.
struct OptionRow {
  std::string_view long_name;
  std::string_view other_name = {};  // another long name, or none
  char short_name = 0;               // 0: none
  // As --help shows it: its argument's name ("M"), after a '=' where
  // `joined` ("--color=WANN"), and the lines beside and under it, each
  // ended by '\n'. A row without lines shares those of the row after it.
  std::string_view argument = {};
  bool joined = false;
  std::string_view help = {};
  // What it does: the flag it sets, or how its argument is taken.
  bool Options::*flag = nullptr;
  ValueTaker take_value = nullptr;
  // --month, --von, --bis
  std::optional<std::string> DateTexts::*date = nullptr;
  bool repeats = false;  // may be given more than once (--jahr)
  const FileOutputKind* output = nullptr;  // the file output it asks for
  bool ends_options = false;  // "--", which ParseOptions knows by itself
};

// The rows in front of the file outputs' and those behind them.
constexpr OptionRow kRowsBeforeOutputs[] = {
    {.long_name = "--month",
     .argument = "M",
     .help = "nur die Anrufe, die im Monat M begonnen haben\n"
             "(Jan, Mrz, Mai, Dez, Oktober ... oder 1 ... 12);\n"
             "mit --jahr auch ein Monat eines Jahres (1995-11,\n"
             "11.1995, 11/1995, Nov 1995 oder November 1995)\n",
     .date = &DateTexts::month},
    {.long_name = "--jahr",
     .other_name = "--year",
     .argument = "JJJJ",
     .help = "das Kalenderjahr des ersten Anrufs (1970 ... 2099;\n"
             "auch --year): Wochentage und Feiertage jenes Jahres,\n"
             "am Jahreswechsel im Log weitergezählt; mehrmals\n"
             "vor je einem Log: das Jahr seines ersten Anrufs\n"
             "(--jahr 1994 1994.log --jahr 1997 1997.log)\n",
     .take_value = TakeYear,
     .repeats = true},
    {.long_name = "--von", .argument = "DATUM", .date = &DateTexts::from},
    {.long_name = "--bis",
     .argument = "DATUM",
     .help = "nur die Anrufe ab DATUM (TT.MM. oder T.M., mit\n"
             "--jahr auch TT.MM.JJJJ oder JJJJ-MM-TT) bzw. bis\n"
             "DATUM\n",
     .date = &DateTexts::until},
    {.long_name = "--tarif",
     .argument = "WAHL",
     .help = "datum: jeder Anruf mit dem Tarif seines Tages (mit\n"
             "--jahr der Normalfall); NAME: ein Tarif für alle\n"
             "(1996 ohne --jahr); DATEI: eine eigene Tarifdatei,\n"
             "auch mehrmals für mehrere Zeiträume\n",
     .take_value = TakeTariff,
     .repeats = true},
    {.long_name = "--anschluss",
     .argument = "ART",
     .help = "analog (Normalfall) oder isdn: wo die Quellen die\n"
             "Tarife beider trennen, gilt der des Anschlusses\n",
     .take_value = TakeLineKind},
    {.long_name = "--standort",
     .argument = "VORWAHL",
     .help = "die eigene Vorwahl (etwa 0221): die Warnung zu\n"
             "fehlenden Vorwahlen nennt ihre Entfernung und\n"
             "ihre wahrscheinliche Zone; ohne: die Vorwahl unter\n"
             "CITY, die den anderen dort am nächsten liegt\n",
     .take_value = TakeOwnAreaCode},
    {.long_name = "--tarife",
     .help = "die bekannten Tarife zeigen (Name, Zeitraum, Preis\n"
             "einer Einheit, Anschluss, Zonen, Quelle)\n",
     .flag = &Options::list_tariffs},
    {.long_name = "--tarif-zeigen",
     .argument = "NAME",
     .help = "einen Tarif als Tarifdatei zeigen, als Vorlage\n",
     .take_value = TakeTariff},
    {.long_name = "--zonen",
     .argument = "VORWAHL",
     .help = "einen Entwurf von durvo.cfg zeigen: die Zonen nach\n"
             "der Entfernung vom Ortsnetz VORWAHL; mit LOGDATEI...\n"
             "nur deren Vorwahlen\n"
             "(durvo2 --zonen 0221 meine.log > durvo.cfg)\n",
     .take_value = TakeOwnCode},
};
constexpr OptionRow kRowsAfterOutputs[] = {
    {.long_name = "--summary",
     .help = "nach der Summe eine Übersicht: Zonen, Monate,\n"
             "Jahre, teuerste Nummern und Anrufe, fehlende\n"
             "Vorwahlen\n",
     .flag = &Options::summary},
    {.long_name = "--color",
     .argument = "WANN",
     .joined = true,
     .help = "Farben: auto (auf einem Terminal, außer mit\n"
             "NO_COLOR oder TERM=dumb), always oder never\n",
     .take_value = TakeColour},
    {.long_name = "--quiet",
     .short_name = 'q',
     .help = "keine Warnungen auf der Standardfehlerausgabe\n",
     .flag = &Options::quiet},
    {.long_name = "--help",
     .short_name = 'h',
     .help = "diese Hilfe zeigen\n",
     .flag = &Options::help},
    {.long_name = "--version",
     .short_name = 'V',
     .help = "die Version zeigen\n",
     .flag = &Options::version},
    {.long_name = "--",
     .help = "Ende der Optionen (für eine LOGDATEI, die mit -\n"
             "beginnt)\n",
     .ends_options = true},
};

// The whole table: the rows above, with the file outputs' between them.
std::span<const OptionRow> OptionRows() {
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> all(std::begin(kRowsBeforeOutputs),
                               std::end(kRowsBeforeOutputs));
    for (const FileOutputKind& kind : FileOutputKinds()) {
      all.push_back({.long_name = kind.option,
                     .argument = kind.argument,
                     .help = kind.help,
                     .take_value = TakeOutputPath,
                     .output = &kind});
    }
    all.insert(all.end(), std::begin(kRowsAfterOutputs),
               std::end(kRowsAfterOutputs));
    return all;
  }();
  return rows;
}

const OptionRow* Find(std::string_view name) {
  for (const OptionRow& row : OptionRows()) {
    if (row.ends_options) continue;
    if (name == row.long_name ||
        (!row.other_name.empty() && name == row.other_name) ||
        (row.short_name != 0 && name.size() == 2 &&
         name[1] == row.short_name)) {
      return &row;
    }
  }
  return nullptr;
}

// The edits that turn `a` into `b`: letters put in, left out, changed, or
// two neighbours swapped ("--jarh" is one from "--jahr").
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The options a mistyped `name` most likely meant: those fewest edits away,
// one edit for a short name, two for a longer one; none beyond that, where
// a guess would be no help. Only long names: a letter of a short one is one
// edit from every other.
std::vector<std::string_view> NearestOptions(std::string_view name) {
  const std::size_t dashes = std::min(name.find_first_not_of('-'), name.size());
  const std::size_t bound = name.size() - dashes <= 4 ? 1 : 2;
  std::vector<std::string_view> nearest;
  std::size_t best = bound;
  for (const OptionRow& row : OptionRows()) {
    if (row.ends_options) continue;
    // A row counts once, by its name nearer to what was typed.
    std::string_view spelled;
    std::size_t distance = best + 1;
    for (const std::string_view known : {row.long_name, row.other_name}) {
      // Longer by more than the bound, it is further away than that.
      if (known.empty() || name.size() > known.size() + bound) continue;
      if (const std::size_t edits = EditDistance(name, known);
          edits < distance) {
        distance = edits;
        spelled = known;
      }
    }
    if (distance > best) continue;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(spelled);
  }
  return nearest;
}

// `name`: the option as typed, without a value after '=', for a guess at
// the one meant; none for a known flag given a value.
Status Unknown(const std::string& argument, std::string_view name = {}) {
  std::string guess;
  const std::vector<std::string_view> nearest =
      name.empty() ? std::vector<std::string_view>() : NearestOptions(name);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    guess += i == 0                    ? "; meinten Sie "
             : i + 1 == nearest.size() ? " oder "
                                       : ", ";
    guess += nearest[i];
  }
  if (!guess.empty()) guess += '?';
  return Status::BadUsage("unbekannte Option '" + Quoted(argument) + "'" +
                          guess + " (Hilfe: durvo2 --help)");
}

// One --jahr counts from the first log, wherever it stands. Several set a
// year each for the log that follows: the first must stand before the
// first log, and each must have a log of its own behind it.
Status ResolveYears(Options& options) {
  const std::vector<Options::YearMark>& marks = options.years;
  if (marks.empty()) return Status::Ok();
  options.year = marks.front().year;
  if (marks.size() == 1) return Status::Ok();
  const std::string example =
      " (so: durvo2 --jahr 1994 1994.log --jahr 1997 1997.log)";
  if (marks.front().logs_before != 0) {
    return Status::BadUsage(
        "mit mehreren --jahr muss das erste vor der ersten Logdatei stehen" +
        example);
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const std::size_t next =
        i + 1 < marks.size() ? marks[i + 1].logs_before : options.logs.size();
    if (next == marks[i].logs_before) {
      return Status::BadUsage("--jahr " + std::to_string(marks[i].year) +
                              " steht vor keiner Logdatei; jedes --jahr gilt "
                              "für die Logdatei dahinter" +
                              example);
    }
  }
  return Status::Ok();
}

// Reads a date as --von and --bis take it: "TT.MM." (days and months of
// one or two digits, "1.4."; the last point may be left out) in `year`, or
// with `with_year` also "TT.MM.JJJJ" ("2.1.1996") and ISO "JJJJ-MM-TT".
// Refused, with the German reason, when it cannot, or when the date does not
// exist. `option` names the option in the message. Without `year` a date must
// name its own.
Status ReadDateBound(std::string_view text, std::string_view option,
                     std::optional<int> year, bool with_year,
                     CalendarDate& date) {
  const std::string forms =
      with_year ? "TT.MM., TT.MM.JJJJ oder JJJJ-MM-TT" : "TT.MM.";
  const Status wrong =
      Status::BadUsage("ungültiges Datum '" + Quoted(text) + "' für " +
                       std::string(option) + " (" + forms + ")");
  // Days and months of one or two digits, as Germans write them ("T.M.",
  // "TT.MM.", with or without the last point), with a year of four behind
  // them; ISO with all its digits.
  const std::optional<WrittenDate> written = ParseWrittenDate(text);
  if (!written) return wrong;
  if (written->form == WrittenDate::Form::kIso
          ? written->year->digits != 4 || written->month.digits != 2 ||
                written->day.digits != 2
          : written->day.digits > 2 || written->month.digits > 2 ||
                (written->year && written->year->digits != 4)) {
    return wrong;
  }
  std::optional<unsigned> given_year;
  if (written->year) given_year = written->year->value;
  if (given_year && !with_year) {
    return Status::BadUsage("ein Datum mit Jahr braucht --jahr (" +
                            std::string(option) + " " + std::string(text) +
                            ")");
  }
  if (given_year && (static_cast<int>(*given_year) < kFirstCalendarYear ||
                     static_cast<int>(*given_year) > kLastCalendarYear)) {
    return wrong;
  }
  if (given_year) {
    date.year = *given_year;
  } else if (year) {
    date.year = static_cast<unsigned>(*year);
  } else {
    return Status::BadUsage("mit mehreren --jahr braucht " +
                            std::string(option) +
                            " ein Datum mit Jahr (TT.MM.JJJJ oder JJJJ-MM-TT)");
  }
  date.month = written->month.value;
  date.day = written->day.value;
  if (!IsCalendarDay(date.year, date.month, date.day)) {
    return Status::BadUsage("den " + ShownDay(date, with_year) +
                            " gibt es nicht (" + std::string(option) + ")");
  }
  return Status::Ok();
}

// The month a name or a number names as --month takes it alone: a name of
// kMonthNames in any case, or 1 ... 12 without a leading zero.
std::optional<unsigned> NamedMonth(std::string_view text) {
  const std::string folded = FoldedMonthName(text);
  for (unsigned month = 1; month <= 12; ++month) {
    const auto& names = kMonthNames[month - 1];
    if (text == std::to_string(month) ||
        (!folded.empty() &&
         std::find(names.begin(), names.end(), folded) != names.end())) {
      return month;
    }
  }
  return std::nullopt;
}

// A month of one or two digits, 1 ... 12, as the forms with a year write it.
std::optional<unsigned> MonthDigits(std::string_view text) {
  const std::optional<std::uint64_t> month = ReadDigits(text, 2);
  if (!month || *month < 1 || *month > 12) return std::nullopt;
  return static_cast<unsigned>(*month);
}

// Reads --month: a month alone, as NamedMonth takes it, or a month of a
// year: "1995-11", "11.1995", "11/1995" (one or two digits for the month)
// or a name and the year, "Nov 1995". The year has four digits, 1970 ...
// 2099. Without --jahr every date is one of 1996, so that a month of
// another year would select nothing: refused, with the reason.
Status ResolveMonth(const std::string& text, Options& options) {
  const std::string_view value = text;
  std::optional<unsigned> month;
  std::string_view year_text;
  bool with_year = false;
  if (const std::size_t blank = value.find(' ');
      blank != std::string_view::npos) {
    month = NamedMonth(value.substr(0, blank));
    year_text = value.substr(blank + 1);
    with_year = true;
  } else if (const std::size_t dash = value.find('-');
             dash != std::string_view::npos) {
    year_text = value.substr(0, dash);
    month = MonthDigits(value.substr(dash + 1));
    with_year = true;
  } else if (const std::size_t point = value.find_first_of("./");
             point != std::string_view::npos) {
    month = MonthDigits(value.substr(0, point));
    year_text = value.substr(point + 1);
    with_year = true;
  } else {
    month = NamedMonth(value);
  }
  // A year that is no number leaves no form the text could be.
  if (!month || (with_year && !IsDigits(year_text))) {
    return Status::BadUsage(
        "ungültiger Monat '" + Quoted(text) +
        "' für --month (Jan ... Dez, Januar ... Dezember oder 1 ... 12; mit "
        "--jahr auch JJJJ-MM, MM.JJJJ, MM/JJJJ oder Nov JJJJ)");
  }
  MonthChoice choice;
  choice.month = *month;
  if (with_year) {
    const std::optional<std::uint64_t> digits =
        year_text.size() == 4 ? ReadDigits(year_text, 4) : std::nullopt;
    const int year = static_cast<int>(digits.value_or(0));
    if (!digits || year < kFirstCalendarYear || year > kLastCalendarYear) {
      return Status::BadUsage("ungültiges Jahr in '" + Quoted(text) +
                              "' für --month (JJJJ, " +
                              std::to_string(kFirstCalendarYear) + " ... " +
                              std::to_string(kLastCalendarYear) + ")");
    }
    if (!options.year && year != kCalendarYear) {
      return Status::BadUsage("ein Monat eines anderen Jahres als " +
                              std::to_string(kCalendarYear) +
                              " braucht --jahr (--month " + Quoted(text) +
                              "): ohne --jahr ist jedes Datum eines von " +
                              std::to_string(kCalendarYear));
    }
    choice.year = year;
  }
  options.month = choice;
  return Status::Ok();
}

// Turns the texts of --von and --bis into the run's range, now that
// --jahr is known.
Status ResolveRange(const DateTexts& texts, Options& options) {
  DateRange& range = options.range;
  range.with_year = options.year.has_value();
  // With several --jahr no one year is the run's: a day needs its year.
  std::optional<int> year;
  if (options.years.size() <= 1) year = options.year.value_or(kCalendarYear);
  for (const auto& [text, bound, name] :
       {std::tuple{texts.from, &range.from, "--von"},
        std::tuple{texts.until, &range.until, "--bis"}}) {
    if (!text) continue;
    CalendarDate date;
    DURVO_RETURN_IF_ERROR(
        ReadDateBound(*text, name, year, range.with_year, date));
    *bound = date;
  }
  // The range must hold its own first day.
  if (range.from && range.until && !range.Contains(*range.from)) {
    return Status::BadUsage("--bis " + *texts.until + " liegt vor --von " +
                            *texts.from);
  }
  return Status::Ok();
}

// Where --help puts the lines of an option: after two blanks and a column
// of this width; a heading as wide or wider gets two blanks of its own.
// The lines made here (the note on standard output) are no wider than
// kHelpWidth.
constexpr std::size_t kHeadingWidth = 16;
constexpr std::size_t kHelpWidth = 72;

// "-q, --quiet", "--month M", "--color=WANN".
std::string Heading(const OptionRow& row) {
  std::string heading;
  if (row.short_name != 0) heading = {'-', row.short_name, ',', ' '};
  heading += row.long_name;
  if (!row.argument.empty()) {
    heading += row.joined ? '=' : ' ';
    heading += row.argument;
  }
  return heading;
}

// What --help says of `row`: its lines, or for an output this build cannot
// write, that it cannot.
std::string HelpLines(const OptionRow& row) {
  const FileOutputKind* output = row.output;
  if (output != nullptr && output->built_in != nullptr &&
      !output->built_in()) {
    return "(diese Ausgabe schreibt keine " + std::string(output->not_written) +
           ")\n";
  }
  return std::string(row.help);
}

// `text`'s words in lines of at most `width` characters, each ended by
// '\n'.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t line = 0;  // the characters of the last line
  while (!text.empty()) {
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(std::min(text.size(), word.size() + 1));
    if (line > 0 && line + 1 + word.size() > width) {
      wrapped += '\n';
      line = 0;
    }
    if (line > 0) {
      wrapped += ' ';
      ++line;
    }
    wrapped += word;
    line += word.size();
  }
  return wrapped + '\n';
}

// The headings of some rows, and beside and under them the lines they
// share; a heading beside no line ends without blanks.
std::string Laid(const std::vector<std::string>& headings,
                 std::string_view lines) {
  std::string laid;
  for (std::size_t i = 0; i < headings.size() || !lines.empty(); ++i) {
    std::string line = "  ";
    if (i < headings.size()) {
      const std::size_t width = headings[i].size();
      line += headings[i];
      line.append(width < kHeadingWidth ? kHeadingWidth - width : 2, ' ');
    } else {
      line.append(kHeadingWidth, ' ');
    }
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    line += lines.substr(0, end);
    lines.remove_prefix(std::min(lines.size(), end + 1));
    line.erase(line.find_last_not_of(' ') + 1);
    laid += line + '\n';
  }
  return laid;
}

// The options' part of --help, from the table: every row with its lines;
// after the file outputs, which of them "-" sends to standard output.
std::string OptionsHelp() {
  const std::span<const OptionRow> rows = OptionRows();
  std::string help;
  std::vector<std::string> headings;
  std::string standard_output;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    headings.push_back(Heading(row));
    if (row.output != nullptr) {
      standard_output += (standard_output.empty() ? "" : ", ");
      standard_output += row.long_name;
    }
    const std::string lines = HelpLines(row);
    if (lines.empty()) continue;
    help += Laid(headings, lines);
    headings.clear();
    const bool last_output =
        row.output != nullptr &&
        (i + 1 == rows.size() || rows[i + 1].output == nullptr);
    if (last_output) {
      help += Laid({}, Wrapped("(- bei " + standard_output +
                                   ": die Standardausgabe)",
                               kHelpWidth - 2 - kHeadingWidth));
    }
  }
  return help;
}

}  // namespace

Status ParseOptions(std::span<const std::string> arguments, Options& options) {
  DateTexts dates;
  std::vector<const OptionRow*> given;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
      continue;
    }
    // Every other argument that does not look like an option is a log; "-"
    // alone is standard input, as it is for other tools.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      if (argument == kStandardInputName &&
          std::find(options.logs.begin(), options.logs.end(), argument) !=
              options.logs.end()) {
        return Status::BadUsage(
            "- (die Standardeingabe) darf nur einmal als Logdatei "
            "stehen");
      }
      options.logs.push_back(argument);
      continue;
    }
    // "--month=Nov" as well as "--month Nov".
    const std::size_t equals =
        argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const OptionRow* option = Find(name);
    if (option == nullptr) return Unknown(argument, name);
    if (option->flag != nullptr) {
      if (equals != std::string::npos) return Unknown(argument);
      options.*(option->flag) = true;
      continue;
    }
    // "The last one wins" would hide a slip: one value per option.
    if (!option->repeats &&
        std::find(given.begin(), given.end(), option) != given.end()) {
      return Status::BadUsage("" + std::string(option->long_name) +
                              " darf nur einmal stehen (Hilfe: durvo2 --help)");
    }
    given.push_back(option);
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return Status::BadUsage("" + name +
                              " braucht einen Wert (Hilfe: durvo2 --help)");
    }
    if (option->date != nullptr) {
      dates.*(option->date) = value;
    } else {
      DURVO_RETURN_IF_ERROR(option->take_value(name, value, options));
    }
  }
  DURVO_RETURN_IF_ERROR(ResolveYears(options));
  if (dates.month) DURVO_RETURN_IF_ERROR(ResolveMonth(*dates.month, options));
  return ResolveRange(dates, options);
}

std::string UsageText(const std::string& current_directory, TextForm form) {
  // The lines as the terminal shows them. The directory is a name, not the
  // tool's own words: it keeps its bytes in every form.
  // clang-format off
  const std::string before_directory =
      "Aufruf: durvo2 [OPTION]... [--] LOGDATEI...\n"
      "\n"
      "Berechnet, was die abgehenden Anrufe eines Mailers gekostet haben:\n"
      "liest die Logs LOGDATEI... nacheinander (- ist die Standardeingabe),\n"
      "ordnet jede Verbindung einer Tarifzone zu und berechnet sie in\n"
      "Einheiten: nach dem Tarif vom 1. Januar 1996 und dem Kalender von\n"
      "1996, mit --jahr nach dem Kalender des genannten Jahres und dem\n"
      "Tarif am Tag jedes Anrufs (die Tarife zeigt durvo2 --tarife).\n" +
      std::string(ReadsPackedFiles()
          ? "Ein Log darf gepackt sein (gz, bz2, xz, zip, lzh, tar, 7z); jede\n"
            "Datei eines Archivs ist ein eigenes Log.\n"
          : "Diese Ausgabe liest keine gepackten Logs: bitte erst entpacken.\n") +
      "\n"
      "Dateien im aktuellen Verzeichnis, jetzt ";
  const std::string after_directory =
      "\n"
      "(durvo.cfg wird dort gesucht, nicht neben dem Programm):\n"
      "  durvo.cfg   Vorwahltabelle (wird gelesen)\n"
      "  kosten.txt  Kostenbericht, Codepage 437 (wird neu geschrieben)\n"
      "  delme.txt   Index zwischen den zwei Durchläufen (bleibt leer)\n"
      "\n"
      "Optionen (vor, zwischen oder nach den Logs):\n" +
      OptionsHelp() +
      "\n"
      "Rückgabewert:\n"
      "  0    Lauf vollständig\n"
      "  1    keine Logdatei angegeben, eine Logdatei nicht gefunden,\n"
      "       durvo.cfg fehlt oder ist unvollständig, ein anderer Lauf\n"
      "       arbeitet gerade in diesem Verzeichnis, oder es lässt sich\n"
      "       nicht sperren oder nicht beschreiben\n"
      "  2    falsche Option, fehlerhafte Tarifdatei, zwei Dateien des\n"
      "       Laufs sind dieselbe, eine Ausgabedatei darf nicht ersetzt\n"
      "       werden (nur leere oder von durvo2 geschriebene Dateien\n"
      "       werden ersetzt), delme.txt ist kein Index von durvo2,\n"
      "       oder Binärdaten gingen auf ein Terminal\n"
      "  130  mit Strg+C abgebrochen\n"
      "  216  Ein-/Ausgabefehler\n";
  // clang-format on
  return InForm(before_directory, form) + current_directory +
         InForm(after_directory, form);
}

}  // namespace durvo
