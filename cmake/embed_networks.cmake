# Writes OUTPUT, a C++ source that holds data/ortsnetze.txt (INPUT) as a
# string, so that the tool stays one binary.
# Run as: cmake -DOUTPUT=... -DINPUT=... -P embed_networks.cmake
set(delimiter "durvo_ortsnetze")
file(READ "${INPUT}" text)
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the string delimiter )${delimiter}\"")
endif()
# In pieces of whole lines: a literal longer than 65,536 characters is more
# than compilers need take, and clang warns of it (-Woverlength-strings).
set(pieces "")
set(rest "${text}")
string(LENGTH "${rest}" left)
while(left GREATER 0)
  set(cut ${left})
  if(left GREATER 30000)
    string(SUBSTRING "${rest}" 0 30000 head)
    string(FIND "${head}" "\n" cut REVERSE)
    math(EXPR cut "${cut} + 1")
  endif()
  string(SUBSTRING "${rest}" 0 ${cut} piece)
  string(SUBSTRING "${rest}" ${cut} -1 rest)
  string(APPEND pieces "    R\"${delimiter}(${piece})${delimiter}\",\n")
  string(LENGTH "${rest}" left)
endwhile()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_networks.cmake from data/ortsnetze.txt; do not edit.
#include <string>

#include \"zones/network_centres.h\"

namespace durvo {
namespace {

constexpr std::string_view kPieces[] = {
${pieces}};

}  // namespace

std::string_view ShippedNetworkCentres() {
  static const std::string text = [] {
    std::string whole;
    for (const std::string_view piece : kPieces) whole += piece;
    return whole;
  }();
  return text;
}

}  // namespace durvo
")
# Only a changed table rebuilds what depends on it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
