// Helpers of the sound tests: presets from the game's table, the synthesizer
// run directly, and readers for the bytes of a WAV image.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/sound_presets.h"
#include "base/random.h"
#include "sound/preset.h"
#include "sound/render_sound.h"
#include "sound/synth.h"

// The first wave shape past the synthesizer's oscillators: silent, however
// many shapes there are.
constexpr int32_t NoSuchWaveShape = WaveShapeCount;

inline SoundPreset GamePreset(int32_t soundId) {
  SoundPreset preset;
  DecodePreset(GameSoundPreset(soundId).text, preset);
  return preset;
}

// A fresh set-up of `preset`, as a render makes it.
inline void SetUpFresh(const SoundPreset &preset) {
  Synth.Preset = preset;
  Synth.State.Playing = 1;
  SetUpSynth(false);
}

// The samples of the loop until it ends (or `limit` passes).
inline std::vector<float> LoopSamples(const SoundPreset &preset, int32_t limit = MaxSoundSamples) {
  SetUpFresh(preset);
  std::vector<float> samples;
  float sample = 0.0f;
  while (static_cast<int32_t>(samples.size()) < limit && SynthPass(&sample)) samples.push_back(sample);
  return samples;
}

struct Rendered {
  RenderedSound sound;
  std::vector<uint8_t> image;
};

inline Rendered Render(const SoundPreset &preset) {
  Rendered result;
  result.sound = RenderSoundImage(EncodePreset(preset).c_str(), result.image);
  return result;
}

inline uint32_t U32At(const std::vector<uint8_t> &image, size_t at) {
  return image.at(at) | image.at(at + 1) << 8 | image.at(at + 2) << 16 | static_cast<uint32_t>(image.at(at + 3)) << 24;
}

inline uint32_t U16At(const std::vector<uint8_t> &image, size_t at) { return image.at(at) | image.at(at + 1) << 8; }

inline int16_t SampleAt(const std::vector<uint8_t> &image, int32_t k) {
  return static_cast<int16_t>(U16At(image, WavHeaderSize + 2 * static_cast<size_t>(k)));
}

inline std::vector<int16_t> ImageSamples(const std::vector<uint8_t> &image) {
  std::vector<int16_t> samples;
  for (size_t k = 0; WavHeaderSize + 2 * k + 1 < image.size(); ++k) {
    samples.push_back(SampleAt(image, static_cast<int32_t>(k)));
  }
  return samples;
}

inline bool SameBytes(const SoundPreset &a, const SoundPreset &b) { return std::memcmp(&a, &b, PresetSize) == 0; }

// A block that sounds for a fixed number of samples: square wave, no pitch
// floor, no filter sweep; tests change the fields they need.
inline SoundPreset PlainPreset() {
  SoundPreset preset{};
  preset.BasePitch = 0.5f;
  preset.SustainLength = 0.1f;   // 1000 samples
  preset.LowPassCutoff = 1.0f;   // low-pass off
  preset.ExtraSubSamples = 3;
  return preset;
}
