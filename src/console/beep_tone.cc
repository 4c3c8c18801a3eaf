#include "console/beep_tone.h"

#include <windows.h>

namespace durvo {
namespace {

// Beep refuses frequencies outside this range.
constexpr int kLowestHz = 37;
constexpr int kHighestHz = 32767;

}  // namespace

void BeepTonePlayer::Play(std::span<const Tone> tones) {
  for (const Tone& tone : tones) {
    if (tone.duration_ms <= 0) continue;
    const auto duration = static_cast<DWORD>(tone.duration_ms);
    if (tone.frequency_hz < kLowestHz || tone.frequency_hz > kHighestHz) {
      Sleep(duration);  // a rest of the same length keeps the timing
      continue;
    }
    // Beep fails at once where there is no sound: the rest stays silent
    // rather than delay the run, since missing sound is no failure.
    if (!Beep(static_cast<DWORD>(tone.frequency_hz), duration)) return;
  }
}

}  // namespace durvo
