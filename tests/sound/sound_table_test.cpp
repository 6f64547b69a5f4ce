// The ten game sounds as every build must render them: the same samples,
// byte for byte, on x86-64 and 32-bit x86, on either SDL. The noise sounds
// (2, 3, 5) come from the random source seeded with 1, rendered in the
// start-up order, as `zorvantike-sfx --seed 1` writes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "synth_fixture.h"

namespace {

struct SoundRow {
  int32_t soundId;
  int32_t samples;    // in the image, after the trim
  uint64_t checksum;  // FNV-1a 64 of the image's sample bytes
};

void PrintTo(const SoundRow &row, std::ostream *out) { *out << "sound " << row.soundId; }

// clang-format off
const SoundRow SoundRows[] = {
    { 1,  6472, 0x52FA115E8C6BF807u},
    { 2,  3701, 0x4084FB3CCE53DA99u},
    { 3,  6286, 0xACD04C3A682F7759u},
    { 4,  1519, 0xFEB00C1BB2896D44u},
    { 5, 26863, 0xB88F89989D7661C7u},
    { 6,  4010, 0x420C52217B252822u},
    { 7,  5776, 0x9BAF4BDB34CC6A62u},
    { 8, 81047, 0xD6FBD66DA1599706u},
    { 9,  3766, 0x692CD4CA6B298444u},
    {10, 40220, 0x7A78BB820D0370F4u},
};
// clang-format on

uint64_t Fnv1a64(const uint8_t *bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

// The image of `soundId` out of a seeded start-up: every sound before it in
// the render order is rendered first, so that it draws the same noise.
std::vector<uint8_t> SeededImage(int32_t soundId) {
  SeedRandom(1);
  std::vector<uint8_t> image;
  for (int32_t id : GameSoundRenderOrder) {
    RenderSoundImage(GameSoundPreset(id).text, image);
    if (id == soundId) break;
  }
  return image;
}

class SoundTableTest : public testing::TestWithParam<SoundRow> {};

TEST_P(SoundTableTest, RendersTheSameSamplesOnEveryBuild) {
  const SoundRow &row = GetParam();
  const std::vector<uint8_t> image = SeededImage(row.soundId);
  ASSERT_GE(image.size(), static_cast<size_t>(WavHeaderSize));
  const size_t sampleBytes = image.size() - WavHeaderSize;
  EXPECT_EQ(U32At(image, WavHeaderSize - 4), sampleBytes);
  EXPECT_EQ(static_cast<int64_t>(sampleBytes / 2), row.samples);
  EXPECT_EQ(Fnv1a64(image.data() + WavHeaderSize, sampleBytes), row.checksum)
      << std::hex << "0x" << Fnv1a64(image.data() + WavHeaderSize, sampleBytes);
}

INSTANTIATE_TEST_SUITE_P(SeededStartUp, SoundTableTest, testing::ValuesIn(SoundRows),
                         [](const testing::TestParamInfo<SoundRow> &info) {
                           return "Sound" + std::to_string(info.param.soundId);
                         });

}  // namespace
