#include "console/tone.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef DURVO_HAVE_ALSA
#include "console/alsa_tone.h"
#endif

namespace durvo {
namespace {

// Sign changes from negative to non-negative: one per period.
int RisingZeroCrossings(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return crossings;
}

TEST(SynthesizeToneTest, LengthAndFrequencyMatchTheTone) {
  const int rates[] = {22050, 44100};
  const Tone tones[] = {{220, 200}, {260, 200}, {1000, 50}};
  for (int rate : rates) {
    for (const Tone& tone : tones) {
      const auto samples = SynthesizeTone(tone, rate);
      EXPECT_EQ(samples.size(), static_cast<std::size_t>(rate * tone.duration_ms / 1000));
      const int periods = tone.frequency_hz * tone.duration_ms / 1000;
      EXPECT_NEAR(RisingZeroCrossings(samples), periods, 1)
          << tone.frequency_hz << " Hz at " << rate;
    }
  }
}

TEST(SynthesizeToneTest, FadesInAndOutAndNeverClips) {
  const auto samples = SynthesizeTone({250, 200}, 22050);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front(), 0);
  EXPECT_LE(std::abs(samples.back()), 1);
  int peak = 0;
  for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 5000);
  EXPECT_LT(peak, 32767);
  EXPECT_TRUE(SynthesizeTone({250, 0}, 22050).empty());
}

#ifdef DURVO_HAVE_ALSA
TEST(AlsaTonePlayerTest, MissingDeviceIsSilentAndQuiet) {
  // On a machine without a sound card ALSA would complain on standard
  // error; the player must keep that to itself and simply not exist.
  ::testing::internal::CaptureStderr();
  auto player = OpenAlsaTonePlayer();
  if (player) player->Play(std::span<const Tone>{});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
#endif

}  // namespace
}  // namespace durvo
