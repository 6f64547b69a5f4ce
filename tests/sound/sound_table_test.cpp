// The ten game sounds as every build renders them, and as the sound service
// hands them to the mixer at the device's rate (the table: sound_table.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sound_table.h"

// Beside SoundRow, where GoogleTest looks for it.
void PrintTo(const SoundRow &row, std::ostream *out) { *out << "sound " << row.soundId; }

namespace {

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

TEST_P(SoundTableTest, ResamplesToTheSameDeviceSamplesOnEveryBuild) {
  const SoundRow &row = GetParam();
  const std::vector<uint8_t> image = SeededImage(row.soundId);
  ASSERT_EQ(U16At(image, 22), 1u) << "mono images";
  const std::vector<int16_t> device = DeviceSamples(image);
  EXPECT_EQ(static_cast<int64_t>(device.size()), row.deviceFrames);
  EXPECT_EQ(SamplesChecksum(device), row.deviceChecksum) << std::hex << "0x" << SamplesChecksum(device);
}

INSTANTIATE_TEST_SUITE_P(SeededStartUp, SoundTableTest, testing::ValuesIn(SoundRows),
                         [](const testing::TestParamInfo<SoundRow> &info) {
                           return "Sound" + std::to_string(info.param.soundId);
                         });

}  // namespace
