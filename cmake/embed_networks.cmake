# Writes OUTPUT, a C++ source that holds data/ortsnetze.txt (INPUT) as a
# string, so that the tool stays one binary.
# Run as: cmake -DOUTPUT=... -DINPUT=... -P embed_networks.cmake
set(delimiter "durvo_ortsnetze")
file(READ "${INPUT}" text)
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the string delimiter )${delimiter}\"")
endif()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_networks.cmake from data/ortsnetze.txt; do not edit.
#include \"zones/network_centres.h\"

namespace durvo {

std::string_view ShippedNetworkCentres() {
  return R\"${delimiter}(${text})${delimiter}\";
}

}  // namespace durvo
")
# Only a changed table rebuilds what depends on it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
