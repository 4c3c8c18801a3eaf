#include "charging/tariff_choice.h"

#include <algorithm>

#include "base/quoted.h"

namespace durvo {
namespace {

// Tariff names as people read them in a table: "Billig" and "billig" are
// one name.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

std::string ChoiceShown(std::string_view choice) {
  return "--tarif " + Quoted(choice);
}

}  // namespace

const Tariff* FindTariff(std::span<const Tariff> tariffs,
                         std::string_view name) {
  for (const Tariff& tariff : tariffs) {
    if (tariff.name == name) return &tariff;
  }
  return nullptr;
}

std::string_view LineName(LineKind line) {
  return line == LineKind::kAnalog ? "analog" : "isdn";
}

// A tariff the user named for the run must serve its line.
Status TariffSelection::CheckServes(std::string_view choice,
                                    const Tariff& tariff) const {
  if (tariff.Serves(line_)) return Status::Ok();
  return Status::BadUsage(ChoiceShown(choice) + ": der Tarif " + tariff.name +
                          " gilt nur für " +
                          std::string(LineName(*tariff.line_kind)) +
                          "-Anschlüsse, der Lauf rechnet mit --anschluss " +
                          std::string(LineName(line_)));
}

// A tariff file's name must tell its tariff apart wherever a name stands:
// on the command line ("datum", a built-in tariff's name) and in every
// table of the outputs, beside the built-in tariffs and the other files.
Status TariffSelection::CheckOwnName(std::string_view path,
                                     const Tariff& own) const {
  const std::string named_in = Quoted(path) + ":" +
                               std::to_string(own.name_line) +
                               ": der Tarifname '" + Quoted(own.name) + "' ";
  const std::string own_name_please =
      "; bitte der Tarifdatei einen eigenen Namen geben";
  const auto spelt = [&](std::string_view other) {
    return other == own.name
               ? std::string()
               : ", dort '" + Quoted(other) +
                     "': Groß- und Kleinschreibung unterscheidet keine "
                     "Tarifnamen";
  };
  if (SameName(own.name, kByDateChoice)) {
    return Status::BadUsage(named_in + "ist die Wahl --tarif " +
                            std::string(kByDateChoice) +
                            ", der Tarif jedes Tages" + own_name_please);
  }
  for (const Tariff& built_in : shipped_) {
    if (SameName(own.name, built_in.name)) {
      return Status::BadUsage(named_in + "gehört schon dem eingebauten Tarif " +
                              TariffLabel(built_in) + spelt(built_in.name) +
                              own_name_please);
    }
  }
  for (const Own& earlier : own_) {
    if (SameName(own.name, earlier.tariff->name)) {
      return Status::BadUsage(named_in + "steht schon in " +
                              Quoted(earlier.path) + ":" +
                              std::to_string(earlier.tariff->name_line) +
                              spelt(earlier.tariff->name) + own_name_please);
    }
  }
  return Status::Ok();
}

Status TariffSelection::Force(const Tariff& named, std::string_view choice) {
  if (forced_ != nullptr) {
    return Status::BadUsage(ChoiceShown(choice) +
                            ": nur ein Tarif "
                            "kann für alle Anrufe gelten, schon gewählt ist " +
                            forced_->name);
  }
  DURVO_RETURN_IF_ERROR(CheckServes(choice, named));
  forced_ = &named;
  return Status::Ok();
}

Status TariffSelection::AddOwn(const Tariff& own, std::string_view path) {
  DURVO_RETURN_IF_ERROR(CheckServes(path, own));
  DURVO_RETURN_IF_ERROR(CheckOwnName(path, own));
  own_.push_back({&own, std::string(path)});
  return Status::Ok();
}

Status TariffSelection::Book(TariffBook& book) const {
  if (forced_ != nullptr && (by_date_ || !own_.empty())) {
    return Status::BadUsage("--tarif " + forced_->name +
                            " gilt für alle Anrufe und steht nicht neben "
                            "--tarif datum oder einer Tarifdatei");
  }
  if (forced_ != nullptr) {
    book = TariffBook::Forced(*forced_, shipped_, line_);
    return Status::Ok();
  }
  // The user's own files price the days they cover, in place of a
  // built-in tariff from the same first day; the built-in ones join them
  // only with "datum".
  std::vector<const Tariff*> in_force;
  for (const Own& own : own_) {
    for (const Own& other : own_) {
      if (&other != &own && other.tariff->from == own.tariff->from) {
        return Status::BadUsage(
            "zwei Tarifdateien beginnen am " + GermanDate(own.tariff->from) +
            ": " + own.tariff->name + " und " + other.tariff->name);
      }
    }
    in_force.push_back(own.tariff);
  }
  if (by_date_) {
    for (const Tariff& shipped : shipped_) {
      if (std::none_of(
              in_force.begin(), in_force.end(),
              [&](const Tariff* own) { return own->from == shipped.from; })) {
        in_force.push_back(&shipped);
      }
    }
  }
  book = TariffBook::ByDate(std::move(in_force), shipped_, line_);
  return Status::Ok();
}

}  // namespace durvo
