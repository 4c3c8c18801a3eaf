#ifndef DURVO_CHARGING_TARIFF_CHOICE_H_
#define DURVO_CHARGING_TARIFF_CHOICE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"

namespace durvo {

// --tarif datum: each call priced with the tariff of its day.
inline constexpr std::string_view kByDateChoice = "datum";
// The tariff of the tool's first sheet, which prices every call of a run
// without --jahr.
inline constexpr std::string_view kDefaultTariffName = "1996";

// The choice of a run that names none: by date with calendar years
// (--jahr), else the tariff of 1996 for every call.
inline std::string_view DefaultTariffChoice(bool calendar_years) {
  return calendar_years ? kByDateChoice : kDefaultTariffName;
}

// The tariff of that name, or nothing.
const Tariff* FindTariff(std::span<const Tariff> tariffs,
                         std::string_view name);

// Which tariffs price a run's calls, from what --tarif asks for, one choice
// after the other in the order given (so that the first choice at fault is
// the one refused): "datum", a built-in tariff for every call, or the
// tariff of a file the caller has read. Every tariff must serve the run's
// line. One built-in tariff may price every call, alone; otherwise the
// files price the days they cover, each in place of a built-in tariff from
// the same first day, and the built-in ones join them only with "datum".
// A refusal says why in the words of the command line.
class TariffSelection {
 public:
  // `shipped`: the tariffs built in, which the run outlives.
  TariffSelection(std::span<const Tariff> shipped, LineKind line)
      : shipped_(shipped), line_(line) {}

  // "datum".
  void ByDate() { by_date_ = true; }
  // A built-in tariff for every call, as `choice` names it.
  Status Force(const Tariff& named, std::string_view choice);
  // The tariff of the file `path`, which must outlive the book. Its name
  // must tell it apart from "datum", the built-in tariffs and the files
  // before.
  Status AddOwn(const Tariff& own, std::string_view path);

  // The book that prices the calls with what was chosen.
  Status Book(TariffBook& book) const;

 private:
  struct Own {
    const Tariff* tariff;
    std::string path;
  };
  Status CheckServes(std::string_view choice, const Tariff& tariff) const;
  Status CheckOwnName(std::string_view path, const Tariff& own) const;

  std::span<const Tariff> shipped_;
  LineKind line_;
  bool by_date_ = false;
  const Tariff* forced_ = nullptr;
  std::vector<Own> own_;  // in the order given
};

// "analog", "isdn", as --anschluss names them.
std::string_view LineName(LineKind line);

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_CHOICE_H_
