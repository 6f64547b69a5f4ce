// The ten game sounds as every build must render them: the same samples,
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

// clang-format off
const SoundRow SoundRows[] = {
    { 1,  6472, 0x52FA115E8C6BF807u,   5946, 0x617DE2A4C6478DC2u},
    { 2,  3701, 0x4084FB3CCE53DA99u,  20402, 0xF4F480FB0965D870u},
    { 3,  6286, 0xACD04C3A682F7759u,  25144, 0xF34DC4E0339E94C8u},
    { 4,  1519, 0xFEB00C1BB2896D44u,   6076, 0x397774DAE815AB91u},
    { 5, 26863, 0xB88F89989D7661C7u,  53726, 0x47500AA149457767u},
    { 6,  4010, 0x420C52217B252822u,   5526, 0x8EEA7ED1CD494113u},
    { 7,  5776, 0x9BAF4BDB34CC6A62u,  23104, 0xC89B2039BFFFAD4Fu},
    { 8, 81047, 0xD6FBD66DA1599706u, 162094, 0x6923AC6C09006431u},
    { 9,  3766, 0x692CD4CA6B298444u,  20760, 0x286ABE4643DA8E40u},
    {10, 40220, 0x7A78BB820D0370F4u,  55428, 0xB70752B5CE3597A3u},
};
// clang-format on

constexpr int32_t SoundTableDeviceRate = 44100;

inline uint64_t Fnv1a64(const uint8_t *bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

// The image of `soundId` out of a seeded start-up: every sound before it in
// the render order is rendered first, so that it draws the same noise.
inline std::vector<uint8_t> SeededImage(int32_t soundId) {
  SeedRandom(1);
  std::vector<uint8_t> image;
  for (int32_t id : GameSoundRenderOrder) {
    RenderSoundImage(GameSoundPreset(id).text, image);
    if (id == soundId) break;
  }
  return image;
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
