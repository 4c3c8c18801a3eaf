#include "output/output.h"

namespace durvo {

std::string LogFacts::Dates() const {
  if (!first_day || !last_day) return {};
  return name + ": " + GermanDate(*first_day) + " bis " + GermanDate(*last_day);
}

}  // namespace durvo
