// The game sounds as every build must render them, and as the sound service
// hands them to the mixer at the device's rate (the table: sound_table.h).
// The sounds checked are the preset table's, so a preset without a row in
// sound_table.inc fails.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "sound_table.h"
#include "support/golden.h"

// How GoogleTest names a parameter (beside its type, for lookup).
static void PrintTo(const SoundPresetEntry &entry, std::ostream *out) { *out << "sound " << entry.soundId; }

namespace {

const SoundRow *RowOf(int32_t soundId) {
  for (const SoundRow &row : SoundRows)
    if (row.soundId == soundId) return &row;
  return nullptr;
}

// The row this build renders for an image of at least a header.
SoundRow Measured(int32_t soundId, const std::vector<uint8_t> &image) {
  const size_t sampleBytes = image.size() - WavHeaderSize;
  const std::vector<int16_t> device = DeviceSamples(image);
  return {soundId, static_cast<int32_t>(sampleBytes / 2), Fnv1a64(image.data() + WavHeaderSize, sampleBytes),
          static_cast<int32_t>(device.size()), SamplesChecksum(device)};
}

std::string RowText(const SoundRow &row, const char *name) {
  char text[128];
  std::snprintf(text, sizeof text, "{%2d, %5d, 0x%016" PRIX64 "u, %6d, 0x%016" PRIX64 "u},  // %s", row.soundId,
                row.samples, row.checksum, row.deviceFrames, row.deviceChecksum, name);
  return text;
}

class SoundTableTest : public testing::TestWithParam<SoundPresetEntry> {};

TEST_P(SoundTableTest, RendersTheSameSamplesOnEveryBuild) {
  const SoundPresetEntry &entry = GetParam();
  const std::vector<uint8_t> image = SeededImage(entry.soundId);
  ASSERT_GE(image.size(), static_cast<size_t>(WavHeaderSize)) << entry.name << " is not in GameSoundRenderOrder";
  const size_t sampleBytes = image.size() - WavHeaderSize;
  EXPECT_EQ(U32At(image, WavHeaderSize - 4), sampleBytes);
  const SoundRow got = Measured(entry.soundId, image);
  const SoundRow *row = RowOf(entry.soundId);
  ASSERT_NE(row, nullptr) << entry.name << " has no row in sound_table.inc; this build renders\n  "
                          << RowText(got, entry.name) << "\n" << GoldenHint;
  EXPECT_EQ(got.samples, row->samples) << GoldenHint;
  EXPECT_EQ(got.checksum, row->checksum) << "this build renders\n  " << RowText(got, entry.name) << "\n"
                                         << GoldenHint;
}

TEST_P(SoundTableTest, ResamplesToTheSameDeviceSamplesOnEveryBuild) {
  const SoundPresetEntry &entry = GetParam();
  const std::vector<uint8_t> image = SeededImage(entry.soundId);
  ASSERT_GE(image.size(), static_cast<size_t>(WavHeaderSize)) << entry.name << " is not in GameSoundRenderOrder";
  ASSERT_EQ(U16At(image, 22), 1u) << "mono images";
  const SoundRow *row = RowOf(entry.soundId);
  ASSERT_NE(row, nullptr) << entry.name << " has no row in sound_table.inc\n" << GoldenHint;
  const SoundRow got = Measured(entry.soundId, image);
  EXPECT_EQ(got.deviceFrames, row->deviceFrames) << GoldenHint;
  EXPECT_EQ(got.deviceChecksum, row->deviceChecksum) << "this build resamples\n  " << RowText(got, entry.name)
                                                     << "\n" << GoldenHint;
}

INSTANTIATE_TEST_SUITE_P(SeededStartUp, SoundTableTest, testing::ValuesIn(GameSoundPresets),
                         [](const testing::TestParamInfo<SoundPresetEntry> &info) {
                           return "Sound" + std::to_string(info.param.soundId);
                         });

// Every row is a preset's, once; with ZORVANTIKE_GOLDEN_DIR set the table
// this build renders is written there as sound_table.inc.
TEST(SoundTableRows, OneRowForEachPresetAndNoOther) {
  for (const SoundRow &row : SoundRows) {
    int32_t presets = 0, rows = 0;
    for (const SoundPresetEntry &entry : GameSoundPresets) presets += entry.soundId == row.soundId;
    for (const SoundRow &other : SoundRows) rows += other.soundId == row.soundId;
    EXPECT_EQ(presets, 1) << "the row of sound " << row.soundId << " names no preset";
    EXPECT_EQ(rows, 1) << "sound " << row.soundId << " has " << rows << " rows";
  }
  std::string table =
      "// The sound table of tests/sound/sound_table.h: sound number, samples after\n"
      "// the trim, FNV-1a 64 of the sample bytes, frames and FNV-1a 64 of the\n"
      "// samples resampled to the device's rate. Written by `make goldens`.\n"
      "// clang-format off\n";
  bool allPinned = true;
  for (const SoundPresetEntry &entry : GameSoundPresets) {
    const std::vector<uint8_t> image = SeededImage(entry.soundId);
    ASSERT_GE(image.size(), static_cast<size_t>(WavHeaderSize)) << entry.name;
    const SoundRow got = Measured(entry.soundId, image);
    const SoundRow *row = RowOf(entry.soundId);
    allPinned = allPinned && row && row->samples == got.samples && row->checksum == got.checksum &&
                row->deviceFrames == got.deviceFrames && row->deviceChecksum == got.deviceChecksum;
    table += RowText(got, entry.name) + "\n";
  }
  table += "// clang-format on\n";
  if (!GoldenDir().empty()) {
    EXPECT_TRUE(WriteGoldenFile("sound_table.inc", table)) << GoldenDir();
  }
  // Rows that all hold are written as they stand in the file.
  if (allPinned) {
    EXPECT_EQ(table, PinnedFileText("tests/sound/sound_table.inc")) << "written otherwise than pinned";
  }
}

}  // namespace
