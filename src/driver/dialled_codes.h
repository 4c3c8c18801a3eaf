#ifndef DURVO_DRIVER_DIALLED_CODES_H_
#define DURVO_DRIVER_DIALLED_CODES_H_

#include <cstddef>
#include <span>
#include <string>

#include "base/status.h"
#include "platform/file_system.h"
#include "zones/zone_draft.h"

namespace durvo {

// How many area codes a draft takes from logs: a log dials a few hundred,
// and garbage (numbers without '-') must not make memory grow with it.
inline constexpr std::size_t kDialledCodesKept = 10'000;

// The area code of every domestic call in `logs` ("-" is standard input),
// read as a run's scan and its reader read them, a packed log member by
// member, and counted by code. Nothing is written: no index, no copy. A
// failure names the log (kNotFound: it cannot be opened or is a device;
// kBadData: it cannot be unpacked; kIo: a read failed).
Status CollectDialledCodes(FileSystem& file_system,
                           std::span<const std::string> logs,
                           DialledCodes& dialled);

}  // namespace durvo

#endif  // DURVO_DRIVER_DIALLED_CODES_H_
