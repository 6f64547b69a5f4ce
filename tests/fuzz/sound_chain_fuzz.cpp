// The whole sound chain from any 98-byte preset block: its text, the
// synthesizer, the WAV image and its registration with the sound service.
// Shorter inputs are padded with zeros, bytes past the 98th are ignored.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sound/preset.h"
#include "sound/render_sound.h"
#include "sound/sound_service.h"
#include "sound/synth.h"
#include "sound_service_setup.h"

namespace {

constexpr int32_t ChainSound = 1;
constexpr int64_t DeviceRate = 44100;
constexpr float NoSamplePeak = 1000000.0f;  // the peak when no sample moved the bounds

uint32_t U32(const std::vector<uint8_t> &image, size_t at) {
  return image[at] | uint32_t{image[at + 1]} << 8 | uint32_t{image[at + 2]} << 16 | uint32_t{image[at + 3]} << 24;
}
uint32_t U16(const std::vector<uint8_t> &image, size_t at) { return image[at] | uint32_t{image[at + 1]} << 8; }
bool Tag(const std::vector<uint8_t> &image, size_t at, const char *tag) {
  return std::memcmp(&image[at], tag, 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  OpenDummySoundService();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  SoundPreset block{};
  std::memcpy(&block, data, size < sizeof block ? size : sizeof block);
  const std::string text = EncodePreset(block);

  std::vector<uint8_t> image;
  const RenderedSound sound = RenderSoundImage(text.c_str(), image);
  FUZZ_CHECK(std::memcmp(&Synth.Preset, &block, PresetSize) == 0);
  FUZZ_CHECK(Synth.State.Playing == 0);

  FUZZ_CHECK(sound.rendered >= 0 && sound.rendered <= MaxSoundSamples);
  FUZZ_CHECK(sound.kept <= sound.rendered);
  FUZZ_CHECK(sound.kept >= (sound.rendered < TrimFloor ? sound.rendered : TrimFloor));
  FUZZ_CHECK(image.size() == static_cast<size_t>(WavHeaderSize + 2 * sound.kept));

  const uint32_t rate = static_cast<uint32_t>(DeclaredSampleRate(block.RateIndex));
  const uint32_t dataBytes = 2 * static_cast<uint32_t>(sound.kept);
  FUZZ_CHECK(Tag(image, 0, "RIFF") && U32(image, 4) == dataBytes + WavHeaderSize - 8);
  FUZZ_CHECK(Tag(image, 8, "WAVE") && Tag(image, 12, "fmt ") && U32(image, 16) == 18);
  FUZZ_CHECK(U16(image, 20) == 1 && U16(image, 22) == 1 && U32(image, 24) == rate && U32(image, 28) == 2 * rate);
  FUZZ_CHECK(U16(image, 32) == 2 && U16(image, 34) == 16 && U16(image, 36) == 0);
  FUZZ_CHECK(Tag(image, 38, "data") && U32(image, 42) == dataBytes);

  int32_t loudest = 0;
  for (int32_t k = 0; k < sound.kept; ++k) {
    const int32_t value = static_cast<int16_t>(U16(image, WavHeaderSize + 2 * static_cast<size_t>(k)));
    FUZZ_CHECK(value >= -PeakLevel && value <= PeakLevel);
    loudest = value < 0 ? (-value > loudest ? -value : loudest) : (value > loudest ? value : loudest);
  }
  // The loudest sample is louder than the silence the trim takes, so it is
  // kept, and it is written at full scale. A peak of exactly the starting
  // bound may also mean that no sample was a number: then all are silent.
  if (sound.rendered > 0 && std::isfinite(sound.peak) && sound.peak > SilenceLevel) {
    const bool allSilent = sound.peak == NoSamplePeak && loudest == 0;
    FUZZ_CHECK(loudest == static_cast<int32_t>(PeakLevel) || allSilent);
  }

  // Every image the chain makes is one the service holds. Under the audio
  // lock (it is recursive) the sound cannot end before it is counted.
  RegisterSound(ChainSound, image.data(), static_cast<int32_t>(image.size()));
  const int64_t deviceFrames = (int64_t{sound.kept} * DeviceRate * 2 + rate) / (2 * int64_t{rate});
  SDL_LockAudio();
  StartSound(ChainSound, 0);
  FUZZ_CHECK(BusySoundChannels() == (deviceFrames > 0 ? 1 : 0));
  SDL_UnlockAudio();
  return 0;
}
