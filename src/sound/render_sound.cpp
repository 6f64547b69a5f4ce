#include "sound/render_sound.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/sound_presets.h"
#include "sound/preset.h"
#include "sound/sound_service.h"
#include "sound/synth.h"

namespace {

constexpr float NoMaximum = -1000000.0f;
constexpr float NoMinimum = 1000000.0f;
constexpr int32_t BytesPerSample = 2;

void Put16(uint8_t *image, int32_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t *image, int32_t at, uint32_t value) {
  Put16(image, at, value & 0xffffu);
  Put16(image, at + 2, value >> 16);
}

void PutTag(uint8_t *image, int32_t at, const char *tag) { std::memcpy(&image[at], tag, 4); }

// Bytes 0 to 41: everything but the two sizes, which wait for the sample count.
void WriteHeader(uint8_t *image, int32_t rate) {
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

void WriteSizes(uint8_t *image, int32_t samples) {
  const uint32_t dataSize = static_cast<uint32_t>(samples) * BytesPerSample;
  Put32(image, 42, dataSize);
  Put32(image, 4, dataSize + WavHeaderSize - 8);
}

// Runs the loop until the sound ends or `capacity` samples are stored;
// returns the count.
int32_t RunLoop(double *store, int32_t capacity, float &max, float &min) {
  float sample = 0.0f;
  int32_t stored = 0;
  while (stored < capacity && SynthPass(&sample)) {
    store[stored++] = sample;
    if (sample > max) max = sample;
    if (sample < min) min = sample;
  }
  Synth.State.Playing = 0;  // a sound cut at the capacity ends here as well
  return stored;
}

int32_t TrimmedLength(const double *store, int32_t n) {
  while (n > TrimFloor && std::fabs(store[n - 1]) <= SilenceLevel) --n;
  return n;
}

}  // namespace

// A render always has |sample| <= peak; the limits make any other call safe too.
// Values at or beyond a limit are held there (a rounded value is beyond only
// if the value was), and the rest round to the nearest integer, halves to
// even, as the current rounding does when a value is added to 2^52 of its
// own sign and then taken away again: at that magnitude a double holds
// integers only. All of it inline, no library call per sample.
int16_t ScaledSample(double sample, float peak) {
  constexpr double IntegerShift = 4503599627370496.0;  // 2^52
  if (peak == 0.0f) return 0;  // every sample is 0 (or none is a number)
  const double scaled = sample / peak * PeakLevel;
  if (std::isnan(scaled)) return 0;
  if (scaled >= PeakLevel) return static_cast<int16_t>(PeakLevel);
  if (scaled <= -PeakLevel) return static_cast<int16_t>(-PeakLevel);
  const double rounded = scaled >= 0.0 ? (scaled + IntegerShift) - IntegerShift : (scaled - IntegerShift) + IntegerShift;
  return static_cast<int16_t>(rounded);
}

RenderedSound RenderSoundInto(const char *text, uint8_t *image) {
  DecodePreset(text, Synth.Preset);
  const int32_t rate = DeclaredSampleRate(Synth.Preset.RateIndex);
  Synth.State.Playing = 1;
  SetUpSynth(false);
  // Not filled ahead: no sample is read before it is written. Without the
  // memory the render makes nothing, an image of the header alone.
  double *store = static_cast<double *>(std::malloc(sizeof(double) * MaxSoundSamples));
  WriteHeader(image, rate);

  float max = NoMaximum;
  float min = NoMinimum;
  const int32_t rendered = RunLoop(store, store != nullptr ? MaxSoundSamples : 0, max, min);
  RenderedSound sound{rendered, TrimmedLength(store, rendered), 0.0f};
  sound.peak = std::fmax(std::fabs(max), std::fabs(min));

  for (int32_t k = 0; k < sound.kept; ++k) {
    Put16(image, WavHeaderSize + BytesPerSample * k, static_cast<uint16_t>(ScaledSample(store[k], sound.peak)));
  }
  WriteSizes(image, sound.kept);
  std::free(store);
  return sound;
}

void RenderSound(const char *text, int32_t soundId) {
  uint8_t *image = static_cast<uint8_t *>(std::malloc(WavImageCapacity));
  if (image == nullptr) return;
  RenderedSound sound = RenderSoundInto(text, image);
  RegisterSound(soundId, image, ImageBytes(sound));
  std::free(image);
}

void RenderGameSounds() {
  for (int32_t soundId : GameSoundRenderOrder) RenderSound(GameSoundPreset(soundId).text, soundId);
}
