#ifndef DURVO_CONSOLE_BEEP_TONE_H_
#define DURVO_CONSOLE_BEEP_TONE_H_

#include <span>

#include "console/tone.h"

namespace durvo {

// The tune on Windows, through the system's Beep: each tone is sounded to
// its end before the next, so Play returns when the tune is over.
class BeepTonePlayer : public TonePlayer {
 public:
  void Play(std::span<const Tone> tones) override;
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_BEEP_TONE_H_
