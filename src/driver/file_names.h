#ifndef DURVO_DRIVER_FILE_NAMES_H_
#define DURVO_DRIVER_FILE_NAMES_H_

#include <string_view>

namespace durvo {

// The tool's own files, by bare name: all of them lie in the current
// directory of the run.
constexpr std::string_view kReportFileName = "kosten.txt";
constexpr std::string_view kIndexFileName = "delme.txt";
constexpr std::string_view kConfigFileName = "durvo.cfg";

}  // namespace durvo

#endif  // DURVO_DRIVER_FILE_NAMES_H_
