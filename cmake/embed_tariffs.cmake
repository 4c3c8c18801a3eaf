# Writes OUTPUT, a C++ source that holds every tariff file given in
# TARIFFS (a ;-list) as a string, so that the tool stays one binary.
# Run as: cmake -DOUTPUT=... -DTARIFFS=... -P embed_tariffs.cmake
set(delimiter "durvo_tarif")
set(entries "")
foreach(file IN LISTS TARIFFS)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the string delimiter )${delimiter}\"")
  endif()
  get_filename_component(name "${file}" NAME)
  string(APPEND entries
         "    {\"${name}\",\n     R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_tariffs.cmake from tariffs/*.tarif; do not edit.
#include \"charging/shipped_tariffs.h\"

namespace durvo {
namespace {

constexpr ShippedTariffFile kFiles[] = {
${entries}};

}  // namespace

std::span<const ShippedTariffFile> ShippedTariffFiles() { return kFiles; }

}  // namespace durvo
")
# Only a changed text rebuilds what depends on it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
