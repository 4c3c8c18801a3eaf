#ifndef DURVO_CONSOLE_COLOUR_CHOICE_H_
#define DURVO_CONSOLE_COLOUR_CHOICE_H_

#include <string_view>

namespace durvo {

// --color: whether the listing is coloured.
enum class ColourChoice {
  kAuto,    // on a terminal that can show colours
  kAlways,  // also into a file or a pipe, for a pager that shows them
  kNever,
};

// Whether the listing gets colours (and the screen is cleared). Under auto,
// a terminal does, unless NO_COLOR is set to something (the convention of
// no-color.org) or TERM says the terminal is dumb. `no_color` and `term` are
// those variables, or null when they are not set.
inline bool WantsColour(ColourChoice choice, bool terminal,
                        const char* no_color, const char* term) {
  switch (choice) {
    case ColourChoice::kAlways:
      return true;
    case ColourChoice::kNever:
      return false;
    case ColourChoice::kAuto:
      break;
  }
  if (!terminal) return false;
  if (no_color != nullptr && *no_color != '\0') return false;
  return term == nullptr || std::string_view(term) != "dumb";
}

}  // namespace durvo

#endif  // DURVO_CONSOLE_COLOUR_CHOICE_H_
