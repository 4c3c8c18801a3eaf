#include "output/output.h"

#include <cstddef>
#include <cstdint>

namespace durvo {

std::string LogFacts::Together() const {
  if (members_together == 0) return {};
  return " (" + std::to_string(members_together) +
         (after_listed_members ? " weitere Dateien)" : " Dateien)");
}

std::string LogFacts::Dates() const {
  if (!first_day || !last_day) return {};
  return GermanDate(*first_day) + " bis " + GermanDate(*last_day);
}

std::string LinesNamed(const LineList& lines, std::string_view more) {
  std::string text = lines.first().size() == 1 ? "Zeile " : "Zeilen ";
  for (std::size_t i = 0; i < lines.first().size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(lines.first()[i]);
  }
  if (lines.count > static_cast<std::int64_t>(lines.first().size())) {
    text += more;
  }
  return text;
}

}  // namespace durvo
