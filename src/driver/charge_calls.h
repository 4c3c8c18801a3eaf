#ifndef DURVO_DRIVER_CHARGE_CALLS_H_
#define DURVO_DRIVER_CHARGE_CALLS_H_

#include <optional>
#include <span>

#include "base/status.h"
#include "charging/tariff_book.h"
#include "driver/area_code_file.h"
#include "driver/index_file.h"
#include "driver/options.h"
#include "output/output.h"
#include "output/tally.h"

namespace durvo {

// With --jahr: the first and the last calendar year of the calls a run
// looked at.
struct YearsLookedAt {
  std::optional<int> first;
  std::optional<int> last;
};

// The second pass, over the index the scan wrote: each call read by its
// log's format (the calls follow each other as `logs` do, as many of each
// as its scan indexed), its dates counted into their years, passed over
// unless --month, --von and --bis select it, classified by `area_codes`,
// its day found and charged by `tariffs`, and told to every output and the
// tally. Each log gets the dates its calls were counted with. The calls of
// a log marked skipped are read past.
Status ChargeCalls(IndexFile& index, std::span<LogFacts> logs,
                   const Options& options, AreaCodeFile& area_codes,
                   TariffBook& tariffs, std::span<Output* const> outputs,
                   Tally& tally, YearsLookedAt& years_looked_at);

}  // namespace durvo

#endif  // DURVO_DRIVER_CHARGE_CALLS_H_
