// The game sounds as every build must render them: the same samples, byte
// for byte, on x86-64 and 32-bit x86, on either SDL. The noise sounds come
// from the random source seeded with 1, rendered in the start-up order, as
// `zorvantike-sfx --seed 1` writes them. The sounds checked are the preset
// table's, so a preset without a row in sound_table.inc fails.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "synth_fixture.h"

// How GoogleTest names a parameter (beside its type, for lookup).
static void PrintTo(const SoundPresetEntry &entry, std::ostream *out) { *out << "sound " << entry.soundId; }

namespace {

struct SoundRow {
  int32_t soundId;
  int32_t samples;    // in the image, after the trim
  uint64_t checksum;  // FNV-1a 64 of the image's sample bytes
};

const SoundRow SoundRows[] = {
#include "sound_table.inc"
};

uint64_t Fnv1a64(const uint8_t *bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

const SoundRow *RowOf(int32_t soundId) {
  for (const SoundRow &row : SoundRows)
    if (row.soundId == soundId) return &row;
  return nullptr;
}

// The image of `soundId` out of a seeded start-up: every sound before it in
// the render order is rendered first, so that it draws the same noise.
// Empty when start-up does not render it.
std::vector<uint8_t> SeededImage(int32_t soundId) {
  SeedRandom(1);
  std::vector<uint8_t> image;
  for (int32_t id : GameSoundRenderOrder) {
    RenderSoundImage(GameSoundPreset(id).text, image);
    if (id == soundId) return image;
  }
  return {};
}

// The row this build renders for an image of at least a header.
SoundRow Measured(int32_t soundId, const std::vector<uint8_t> &image) {
  const size_t sampleBytes = image.size() - WavHeaderSize;
  return {soundId, static_cast<int32_t>(sampleBytes / 2), Fnv1a64(image.data() + WavHeaderSize, sampleBytes)};
}

std::string RowText(const SoundRow &row, const char *name) {
  char text[96];
  std::snprintf(text, sizeof text, "{%2d, %5d, 0x%016" PRIX64 "u},  // %s", row.soundId, row.samples, row.checksum,
                name);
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
      "// The sound table of tests/sound/sound_table_test.cpp: sound number, samples\n"
      "// after the trim, FNV-1a 64 of the sample bytes. Written by `make goldens`.\n"
      "// clang-format off\n";
  bool allPinned = true;
  for (const SoundPresetEntry &entry : GameSoundPresets) {
    const std::vector<uint8_t> image = SeededImage(entry.soundId);
    ASSERT_GE(image.size(), static_cast<size_t>(WavHeaderSize)) << entry.name;
    const SoundRow got = Measured(entry.soundId, image);
    const SoundRow *row = RowOf(entry.soundId);
    allPinned = allPinned && row && row->samples == got.samples && row->checksum == got.checksum;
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
