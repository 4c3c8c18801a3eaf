#ifndef DURVO_CONSOLE_PLATFORM_H_
#define DURVO_CONSOLE_PLATFORM_H_

#include <memory>

#include "console/console.h"
#include "console/tone.h"

namespace durvo {

// The console and tone player for this process: a coloured terminal with
// sound when standard output is a terminal, plain text and silence otherwise.
struct Platform {
  std::unique_ptr<Console> console;
  std::unique_ptr<TonePlayer> tone_player;
};

Platform OpenPlatform();

}  // namespace durvo

#endif  // DURVO_CONSOLE_PLATFORM_H_
