#include "check.h"

#include <cstdio>
#include <cstdlib>

namespace durvo::fuzz {

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "durvo fuzz: invariant violated: %.*s\n",
               static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()),
                 detail.data());
  }
  std::fflush(stderr);
  std::abort();
}

std::string Visible(std::string_view text) {
  std::string shown = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  shown += '"';
  return shown;
}

}  // namespace durvo::fuzz
