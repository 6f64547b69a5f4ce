// The game sounds as every build must render them: the same samples,
// byte for byte, on x86-64 and 32-bit x86, on either SDL, and in the
// WebAssembly build. The noise sounds (2, 3, 5) come from the random source
// seeded with 1, rendered in the start-up order, as `zorvantike-sfx --seed 1`
// writes them. Shared by the unit test and the table check that runs under
// node on the WebAssembly build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/resampler.h"
#include "synth_fixture.h"

struct SoundRow {
  int32_t soundId;
  int32_t samples;             // in the image, after the trim
  uint64_t checksum;           // FNV-1a 64 of the image's sample bytes
  int32_t deviceFrames;        // resampled to the device's 44100 Hz
  uint64_t deviceChecksum;     // FNV-1a 64 of those resampled samples
};

// One row a preset, written by `make goldens`.
const SoundRow SoundRows[] = {
#include "sound_table.inc"
};

constexpr int32_t SoundTableDeviceRate = 44100;

inline uint64_t Fnv1a64(const uint8_t *bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

// The image of `soundId` out of a seeded start-up: every sound before it in
// the render order is rendered first, so that it draws the same noise.
// Empty when start-up does not render it.
inline std::vector<uint8_t> SeededImage(int32_t soundId) {
  SeedRandom(1);
  std::vector<uint8_t> image;
  for (int32_t id : GameSoundRenderOrder) {
    RenderSoundImage(GameSoundPreset(id).text, image);
    if (id == soundId) return image;
  }
  return {};
}

// The image's samples at the device's rate, through the game's own
// resampler, as the sound service converts them before it mixes.
inline std::vector<int16_t> DeviceSamples(const std::vector<uint8_t> &image) {
  const std::vector<int16_t> samples = ImageSamples(image);
  const int32_t rate = static_cast<int32_t>(U32At(image, 24));
  std::vector<int16_t> converted(
      static_cast<size_t>(ResampledFrameCount(static_cast<int64_t>(samples.size()), rate, SoundTableDeviceRate)));
  if (!ResampleFrames(samples.data(), static_cast<int64_t>(samples.size()), 1, rate, converted.data(),
                      SoundTableDeviceRate)) {
    converted.clear();
  }
  return converted;
}

inline uint64_t SamplesChecksum(const std::vector<int16_t> &samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) {
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return Fnv1a64(bytes.data(), bytes.size());
}
