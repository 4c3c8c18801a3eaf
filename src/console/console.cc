#include "console/console.h"

#include <istream>
#include <ostream>
#include <string>

namespace durvo {

void Console::WaitForEnter() {
  out_.flush();  // the user must see what the run has shown
  std::string ignored;
  std::getline(in_, ignored);
}

}  // namespace durvo
