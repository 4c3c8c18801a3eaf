#include "driver/tariff_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <variant>

#include "charging/charge_call.h"
#include "charging/shipped_tariffs.h"
#include "charging/tariff_text.h"
#include "console/messages.h"
#include "output/html_text.h"
#include "platform/file_error.h"
#include "platform/file_handle.h"

namespace durvo {
namespace {

// A tariff file is a page of text; anything far larger is no tariff file.
constexpr std::size_t kLargestTariffFile = 1 << 20;

std::string ErrorText(std::string_view file, const TariffTextError& error) {
  std::string text = Quoted(file) + ":";
  if (error.line != 0) text += std::to_string(error.line) + ":";
  text += " " + error.what;
  if (!error.token.empty()) text += " '" + Quoted(error.token) + "'";
  if (!error.hint.empty()) text += " (" + error.hint + ")";
  return text;
}

Status ReadText(FileSystem& file_system, const std::string& path,
                std::string& text) {
  FileHandle file(file_system);
  DURVO_RETURN_IF_ERROR(file.Open(path, FileSystem::Access::kReadRegular));
  char block[1 << 14];
  while (true) {
    std::size_t done = 0;
    if (const int error =
            file_system.Read(file.fd(), block, sizeof block, done);
        error != 0) {
      file.Discard();
      return Status::Io(path, error);
    }
    if (done == 0) break;
    text.append(block, done);
    if (text.size() > kLargestTariffFile) {
      file.Discard();
      return Status::BadData(Quoted(path) +
                             ": zu groß für eine Tarifdatei (mehr als 1 MiB)");
    }
  }
  return file.Close();
}

// A file that gives its sources' example costs must price them so: what
// it does not, it has wrong.
Status CheckPublishedCosts(std::string_view file, const Tariff& tariff) {
  for (const PublishedCost& published : tariff.published_costs) {
    if (Gives(tariff, published)) continue;
    const Money cost = ChargeOf(tariff, published).cost;
    const std::string what =
        published.per_minute
            ? "der Tarif ergibt für eine Stunde " + GermanPrice(cost) +
                  " DM, je Minute nicht " +
                  GermanPrice(published.cost, published.digits) + " DM"
            : "der Tarif ergibt für dieses Beispiel " + GermanPrice(cost) +
                  " DM, nicht " + GermanPrice(published.cost) + " DM";
    return Status::BadData(ErrorText(file, {published.line, what, {}, {}}));
  }
  return Status::Ok();
}

// A tariff file of the user's. A file that cannot be read is said as a
// tariff file, not in the words of a failed file operation.
Status ReadTariffFile(FileSystem& file_system, const std::string& path,
                      const std::vector<Tariff>& shipped, Tariff& tariff) {
  std::string text;
  if (const Status read = ReadText(file_system, path, text); !read.ok()) {
    if (read.kind() != Status::Kind::kIo) return read;
    // A word without a directory or an extension that names no file is a
    // tariff's name mistyped.
    if (read.error() == ENOENT &&
        path.find_first_of("/\\.") == std::string::npos) {
      return Status::BadUsage(
          UnknownTariffText(path, shipped) +
          ", und eine Tarifdatei dieses Namens gibt es nicht");
    }
    return read.WithMessage("Tarifdatei " + Quoted(path) +
                            " nicht lesbar: " + ErrorReason(read.error()));
  }
  auto result = ReadTariff(text);
  if (auto* error = std::get_if<TariffTextError>(&result)) {
    return Status::BadData(ErrorText(path, *error));
  }
  tariff = std::move(std::get<Tariff>(result));
  return CheckPublishedCosts(path, tariff);
}

}  // namespace

Status LoadShippedTariffs(std::vector<Tariff>& tariffs) {
  for (const ShippedTariffFile& file : ShippedTariffFiles()) {
    auto result = ReadTariff(file.text);
    if (auto* error = std::get_if<TariffTextError>(&result)) {
      return Status::BadData("eingebaute " + ErrorText(file.file_name, *error));
    }
    tariffs.push_back(std::move(std::get<Tariff>(result)));
  }
  std::stable_sort(
      tariffs.begin(), tariffs.end(),
      [](const Tariff& a, const Tariff& b) { return a.from < b.from; });
  return Status::Ok();
}

namespace {

// "1995, 1996, 1996-07, ..."
std::string TariffNames(const std::vector<Tariff>& tariffs) {
  std::string names;
  for (const Tariff& tariff : tariffs) {
    if (!names.empty()) names += ", ";
    names += tariff.name;
  }
  return names;
}

}  // namespace

std::string UnknownTariffText(std::string_view name,
                              const std::vector<Tariff>& shipped) {
  return "unbekannter Tarif '" + Quoted(name) + "'; bekannt sind " +
         TariffNames(shipped) + " (mehr: durvo2 --tarife)";
}

Status ChooseTariffs(FileSystem& file_system, const Options& options,
                     RunTariffs& tariffs) {
  DURVO_RETURN_IF_ERROR(LoadShippedTariffs(tariffs.shipped));
  std::vector<std::string> choices = options.tariff_choices;
  if (choices.empty()) {
    choices.emplace_back(DefaultTariffChoice(options.year.has_value()));
  }
  TariffSelection selection(tariffs.shipped, options.line_kind);
  for (const std::string& choice : choices) {
    if (choice == kByDateChoice) {
      selection.ByDate();
    } else if (const Tariff* named = FindTariff(tariffs.shipped, choice)) {
      DURVO_RETURN_IF_ERROR(selection.Force(*named, choice));
    } else {
      Tariff& own = tariffs.own.emplace_back();
      DURVO_RETURN_IF_ERROR(
          ReadTariffFile(file_system, choice, tariffs.shipped, own));
      DURVO_RETURN_IF_ERROR(selection.AddOwn(own, choice));
    }
  }
  return selection.Book(tariffs.book);
}

std::string TariffListText(const std::vector<Tariff>& tariffs) {
  std::string text;
  for (std::size_t i = 0; i < tariffs.size(); ++i) {
    const Tariff& tariff = tariffs[i];
    const LineKind line = tariff.line_kind.value_or(LineKind::kAnalog);
    // Its period on its line: to its own last day, or to the next sheet's
    // first for the same line.
    std::optional<CalendarDate> last = tariff.to;
    for (std::size_t next = i + 1; !last && next < tariffs.size(); ++next) {
      if (tariffs[next].Serves(line)) last = DayBefore(tariffs[next].from);
    }
    std::string period = "ab " + GermanDate(tariff.from);
    if (last) period += " bis " + GermanDate(*last);
    text += tariff.name + "  " + tariff.title + "\n";
    text += "  " + period + ", Einheit " + GermanPrice(tariff.unit_price) +
            " DM";
    if (tariff.line_kind) {
      text += ", nur " + std::string(*tariff.line_kind == LineKind::kIsdn
                                         ? "ISDN-Anschlüsse"
                                         : "analoge Anschlüsse") +
              " (--anschluss " + std::string(LineName(line)) + ")";
    }
    text += "\n";
    // Which zones its sources give, and where the others come from, as a
    // run by date prices them.
    std::vector<const Tariff*> all;
    for (const Tariff& each : tariffs) all.push_back(&each);
    const TariffBook book = TariffBook::ByDate(all, tariffs, line);
    std::string own;
    std::string unsourced;
    std::vector<std::pair<const Tariff*, std::string>> lent;
    for (const TariffZone& zone : kTariffZones) {
      if (tariff.unsourced[TariffZoneIndex(zone)]) {
        unsourced += (unsourced.empty() ? "" : ", ") + std::string(zone.name);
      } else if (tariff.LengthsOf(zone) != nullptr) {
        own += (own.empty() ? "" : ", ") + std::string(zone.name);
      } else if (const Tariff* lender = book.Lender(zone, tariff)) {
        auto from = std::find_if(lent.begin(), lent.end(), [&](const auto& l) {
          return l.first == lender;
        });
        if (from == lent.end()) from = lent.insert(lent.end(), {lender, ""});
        from->second += (from->second.empty() ? "" : ", ") +
                        std::string(zone.name);
      }
    }
    text += "  Zonen nach den Quellen: " + own + "\n";
    if (!unsourced.empty()) {
      text += "  ohne Quelle, wie durvo2 immer rechnete: " + unsourced + "\n";
    }
    for (const auto& [lender, zones] : lent) {
      text += "  geschätzt mit " + lender->name + ": " + zones + "\n";
    }
    for (const std::string& source : tariff.sources) {
      text += "  Quelle: " + source + "\n";
    }
    text += "\n";
  }
  text +=
      "Ohne --jahr rechnet durvo2 jeden Anruf mit dem Tarif 1996, mit --jahr\n"
      "jeden mit dem Tarif seines Tages. Als Tarifdatei zeigen:\n"
      "durvo2 --tarif-zeigen NAME\n";
  return text;
}

}  // namespace durvo
