# Writes OUTPUT, a C++ source that holds data/ortsnetze.txt (INPUT) as a
# sorted array of centres and its header as a string, so that the tool
# stays one binary and reads no table at run time.
# Run as: cmake -DOUTPUT=... -DINPUT=... -P embed_networks.cmake
file(STRINGS "${INPUT}" lines)
set(entries "")
set(header "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#")
    string(REPLACE "\\" "\\\\" line "${line}")
    string(REPLACE "\"" "\\\"" line "${line}")
    string(APPEND header "    \"${line}\\n\"\n")
  elseif(line MATCHES "^([0-9]+) ([0-9]+) ([0-9]+)$")
    string(APPEND entries
           "    {\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}},\n")
    math(EXPR count "${count} + 1")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${INPUT}: not a line of the table: ${line}")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_networks.cmake from data/ortsnetze.txt; do not edit.
#include \"zones/network_centres.h\"

namespace durvo {
namespace {

constexpr NetworkCentre kCentres[${count}] = {
${entries}};

}  // namespace

std::span<const NetworkCentre> NetworkCentres() { return kCentres; }

std::string_view NetworkTableHeader() {
  return
${header}      ;
}

}  // namespace durvo
")
# Only a changed table rebuilds what depends on it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
