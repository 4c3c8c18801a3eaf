#ifndef DURVO_CONSOLE_TONE_H_
#define DURVO_CONSOLE_TONE_H_

#include <cstdint>
#include <span>
#include <vector>

namespace durvo {

struct Tone {
  int frequency_hz;
  int duration_ms;
};

// Sounds tones one after the other; Play returns when the last has ended.
class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  virtual void Play(std::span<const Tone> tones) = 0;
};

// For pipes, files and machines without a sound device: no sound, no delay.
class SilentTonePlayer : public TonePlayer {
 public:
  void Play(std::span<const Tone>) override {}
};

// Mono signed 16-bit samples of a sine tone, faded in and out over a few
// milliseconds so that consecutive tones do not click.
std::vector<std::int16_t> SynthesizeTone(const Tone& tone, int sample_rate);

}  // namespace durvo

#endif  // DURVO_CONSOLE_TONE_H_
