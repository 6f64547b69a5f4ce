#include "sound/render_sound.h"

#include <cmath>
#include <cstring>

#include "data/sound_presets.h"
#include "sound/preset.h"
#include "sound/sound_service.h"
#include "sound/synth.h"

namespace {

constexpr float NoMaximum = -1000000.0f;
constexpr float NoMinimum = 1000000.0f;
constexpr int32_t BytesPerSample = 2;

void Put16(std::vector<uint8_t> &image, int32_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t> &image, int32_t at, uint32_t value) {
  Put16(image, at, value & 0xffffu);
  Put16(image, at + 2, value >> 16);
}

void PutTag(std::vector<uint8_t> &image, int32_t at, const char *tag) { std::memcpy(&image[at], tag, 4); }

// Bytes 0 to 41: everything but the two sizes, which wait for the sample count.
void WriteHeader(std::vector<uint8_t> &image, int32_t rate) {
  PutTag(image, 0, "RIFF");
  PutTag(image, 8, "WAVE");
  PutTag(image, 12, "fmt ");
  Put32(image, 16, 18);  // format body, with an empty extension
  Put16(image, 20, 1);   // PCM
  Put16(image, 22, 1);   // mono
  Put32(image, 24, static_cast<uint32_t>(rate));
  Put32(image, 28, static_cast<uint32_t>(rate) * BytesPerSample);
  Put16(image, 32, BytesPerSample);
  Put16(image, 34, 16);
  Put16(image, 36, 0);
  PutTag(image, 38, "data");
}

void WriteSizes(std::vector<uint8_t> &image, int32_t samples) {
  const uint32_t dataSize = static_cast<uint32_t>(samples) * BytesPerSample;
  Put32(image, 42, dataSize);
  Put32(image, 4, dataSize + WavHeaderSize - 8);
}

// Runs the loop until the sound ends or the image is full.
void RunLoop(std::vector<double> &store, float &max, float &min) {
  float sample = 0.0f;
  while (static_cast<int32_t>(store.size()) < MaxSoundSamples && SynthPass(&sample)) {
    store.push_back(sample);
    if (sample > max) max = sample;
    if (sample < min) min = sample;
  }
  Synth.State.Playing = 0;  // a sound cut at the capacity ends here as well
}

int32_t TrimmedLength(const std::vector<double> &store) {
  int32_t n = static_cast<int32_t>(store.size());
  while (n > TrimFloor && std::fabs(store[n - 1]) <= SilenceLevel) --n;
  return n;
}

}  // namespace

// A render always has |sample| <= peak; the limits make any other call safe too.
int16_t ScaledSample(double sample, float peak) {
  if (peak == 0.0f) return 0;  // every sample is 0 (or none is a number)
  const double scaled = std::nearbyint(sample / peak * PeakLevel);
  if (std::isnan(scaled)) return 0;
  return static_cast<int16_t>(std::fmax(-PeakLevel, std::fmin(PeakLevel, scaled)));
}

RenderedSound RenderSoundImage(const char *text, std::vector<uint8_t> &image) {
  DecodePreset(text, Synth.Preset);
  const int32_t rate = DeclaredSampleRate(Synth.Preset.RateIndex);
  Synth.State.Playing = 1;
  SetUpSynth(false);
  // Both reserved at full size; neither is filled ahead, since no byte or
  // sample is read before it is written.
  std::vector<double> store;
  store.reserve(SampleStoreCapacity);
  image.clear();
  image.reserve(WavImageCapacity);
  image.resize(WavHeaderSize, 0);
  WriteHeader(image, rate);

  float max = NoMaximum;
  float min = NoMinimum;
  RunLoop(store, max, min);
  RenderedSound sound{static_cast<int32_t>(store.size()), TrimmedLength(store), 0.0f};
  sound.peak = std::fmax(std::fabs(max), std::fabs(min));

  image.resize(WavHeaderSize + BytesPerSample * sound.kept, 0);
  for (int32_t k = 0; k < sound.kept; ++k) {
    Put16(image, WavHeaderSize + BytesPerSample * k, static_cast<uint16_t>(ScaledSample(store[k], sound.peak)));
  }
  WriteSizes(image, sound.kept);
  return sound;
}

void RenderSound(const char *text, int32_t soundId) {
  std::vector<uint8_t> image;
  RenderSoundImage(text, image);
  RegisterSound(soundId, image.data(), static_cast<int32_t>(image.size()));
}

void RenderGameSounds() {
  for (int32_t soundId : GameSoundRenderOrder) RenderSound(GameSoundPreset(soundId).text, soundId);
}
