#ifndef DURVO_DRIVER_FILE_NAMES_H_
#define DURVO_DRIVER_FILE_NAMES_H_

#include <optional>
#include <string_view>

namespace durvo {

// The tool's own files, by bare name: all of them lie in the current
// directory of the run.
constexpr std::string_view kReportFileName = "kosten.txt";
constexpr std::string_view kIndexFileName = "delme.txt";
constexpr std::string_view kConfigFileName = "durvo.cfg";

// The member's own name in "-:MEMBER", the name a member of a packed
// standard input has ("ARCHIVE:MEMBER", its archive being "-"); nothing
// for any other name.
inline std::optional<std::string_view> MemberOfStandardInput(
    std::string_view name) {
  constexpr std::string_view kPrefix = "-:";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  return name.substr(kPrefix.size());
}

}  // namespace durvo

#endif  // DURVO_DRIVER_FILE_NAMES_H_
