#include "console/alsa_tone.h"

#include <alsa/asoundlib.h>

namespace durvo {
namespace {

constexpr unsigned kSampleRate = 22050;

// ALSA prints its own complaints to standard error on machines without a
// sound card; a missing sound device only means a silent tune here.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaTonePlayer : public TonePlayer {
 public:
  explicit AlsaTonePlayer(snd_pcm_t* pcm) : pcm_(pcm) {}
  ~AlsaTonePlayer() override { snd_pcm_close(pcm_); }

  void Play(std::span<const Tone> tones) override {
    for (const Tone& tone : tones) {
      const auto samples = SynthesizeTone(tone, static_cast<int>(kSampleRate));
      std::size_t done = 0;
      while (done < samples.size()) {
        snd_pcm_sframes_t n =
            snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
        if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) return;  // the device went away: the rest stays silent
        done += static_cast<std::size_t>(n);
      }
    }
    snd_pcm_drain(pcm_);
    snd_pcm_prepare(pcm_);
  }

 private:
  snd_pcm_t* pcm_;
};

}  // namespace

std::unique_ptr<TonePlayer> OpenAlsaTonePlayer() {
  snd_lib_error_set_handler(IgnoreAlsaError);
  snd_pcm_t* pcm = nullptr;
  // Non-blocking open, so that a busy or absent device never holds the run.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK,
                   SND_PCM_NONBLOCK) < 0) {
    return nullptr;
  }
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                         1, kSampleRate, 1, 100000) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaTonePlayer>(pcm);
}

}  // namespace durvo
