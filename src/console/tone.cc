#include "console/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace durvo {

std::vector<std::int16_t> SynthesizeTone(const Tone& tone, int sample_rate) {
  const auto count = static_cast<std::size_t>(
      std::max(0, tone.duration_ms) * static_cast<long>(sample_rate) / 1000);
  const std::size_t fade = std::min<std::size_t>(
      static_cast<std::size_t>(sample_rate / 200), count / 2);  // 5 ms
  constexpr double kAmplitude = 0.3 * 32767;
  const double step =
      2 * std::numbers::pi * tone.frequency_hz / static_cast<double>(sample_rate);

  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    double envelope = 1.0;
    if (i < fade) envelope = static_cast<double>(i) / static_cast<double>(fade);
    if (count - i <= fade) {
      envelope = static_cast<double>(count - i - 1) / static_cast<double>(fade);
    }
    samples[i] = static_cast<std::int16_t>(
        std::lround(kAmplitude * envelope * std::sin(step * static_cast<double>(i))));
  }
  return samples;
}

}  // namespace durvo
