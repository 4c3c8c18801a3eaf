#ifndef DURVO_CONSOLE_ALSA_TONE_H_
#define DURVO_CONSOLE_ALSA_TONE_H_

#include <memory>

#include "console/tone.h"

namespace durvo {

// A player on ALSA's default device, or nothing when no device opens (or
// the program was built without ALSA).
std::unique_ptr<TonePlayer> OpenAlsaTonePlayer();

}  // namespace durvo

#endif  // DURVO_CONSOLE_ALSA_TONE_H_
