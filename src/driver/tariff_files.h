#ifndef DURVO_DRIVER_TARIFF_FILES_H_
#define DURVO_DRIVER_TARIFF_FILES_H_

#include <deque>
#include <string>
#include <vector>

#include "base/status.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"
#include "charging/tariff_choice.h"
#include "driver/options.h"
#include "platform/file_system.h"

namespace durvo {

// The tariffs of a run: those built in, the user's own files, and the book
// that prices the calls with them. The book points into the two lists,
// which do not move.
struct RunTariffs {
  std::vector<Tariff> shipped;  // in order of first days
  std::deque<Tariff> own;       // in the order given
  TariffBook book;
};

// The tariffs built into the tool, in order of first days.
Status LoadShippedTariffs(std::vector<Tariff>& tariffs);

// What --tarif asks for, or the default: the tariff of 1996 for every call,
// or with --jahr each call's by its day; the tariff files read, and the
// choice left to charging (TariffSelection). A failure (a tariff file that
// cannot be read or is malformed, choices that exclude each other) carries
// the words it is said in; nothing has been touched yet.
Status ChooseTariffs(FileSystem& file_system, const Options& options,
                     RunTariffs& tariffs);

// --tarife: every tariff built in, one paragraph each.
std::string TariffListText(const std::vector<Tariff>& tariffs);

// "unbekannter Tarif 'X'; bekannt sind 1995, 1996, ...".
std::string UnknownTariffText(std::string_view name,
                              const std::vector<Tariff>& shipped);

}  // namespace durvo

#endif  // DURVO_DRIVER_TARIFF_FILES_H_
