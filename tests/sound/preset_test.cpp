/*
 * Checks how the game's preset texts decode into fixed-size blocks, how the blocks encode back,
 * which texts count as valid, and how a rate index becomes a sample rate. Decoded presets are held
 * against preset_values.inc twice: against its rows, compiled into PresetValues, and against its
 * text, which PresetValuesText builds again from a fresh decode. With a golden directory set, that
 * text is written out before it is compared. The later tests feed hand-made texts to DecodePreset,
 * which takes malformed ones too, and to IsPresetText, which refuses them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support/golden.h"
#include "synth_fixture.h"

namespace {

// The value table of the ten presets, one row per SoundId, in field order
// (preset_values.inc, written by `make goldens` from the game's texts).
const SoundPreset PresetValues[] = {
#include "preset_values.inc"
};
// PresetValues is indexed with id - 1 below, so a missing row would mean a read past the array's
// end.
static_assert(std::size(PresetValues) == GameSoundCount, "a row for every sound");

// The shortest decimal text that reads back as exactly this float.
std::string FloatText(float value) {
  char text[32];
  // Tries 1, 2, 3 and more significant digits: 0.53f fails with 0.5 and stops at 0.53. Nine digits
  // are enough for any finite float, and the stop there also ends the loop for a NaN, which equals
  // nothing.
  for (int32_t digits = 1;; digits++) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || digits == 9) break;
  }
  std::string written = text;
  // %g writes a whole number such as 1 without a point, and 1f is not a C++ literal, so it becomes
  // 1.0f. A text like 1e-05 has an exponent and can take the suffix directly.
  if (written.find_first_of(".e") == std::string::npos) written += ".0";
  return written + "f";
}

// The table as the game's texts decode, in the form of preset_values.inc.
std::string PresetValuesText() {
  std::string text =
      "// The ten presets' values (tests/sound/preset_test.cpp), a row a SoundId in\n"
      "// field order, as the game's preset texts decode. Written by `make goldens`.\n"
      "// clang-format off\n";
  for (int32_t id = 1; id <= GameSoundCount; ++id) {
    const SoundPreset p = GamePreset(id);
    // The order has to match the field order of SoundPreset, because the rows initialise it by
    // position: the wave shape, these 23 floats, then the two one-byte integers.
    const float fields[] = {p.BasePitch,       p.PitchFloor,     p.PitchSlide,     p.PitchSlideChange,
                            p.SquareDuty,      p.DutySweep,      p.VibratoDepth,   p.VibratoSpeed,
                            p.SpareParameter,  p.AttackLength,   p.SustainLength,  p.DecayLength,
                            p.SustainBoost,    p.LowPassResonance, p.LowPassCutoff, p.LowPassSweep,
                            p.HighPassCutoff,  p.HighPassSweep,  p.FlangerOffset,  p.FlangerSweep,
                            p.RepeatRate,      p.PitchJumpRate,  p.PitchJumpAmount};
    text += "// " + std::to_string(id) + " " + GameSoundPreset(id).name + "\n{" + std::to_string(p.WaveShape);
    // Spacing and the line break before field 15 belong to the pinned text; changing them fails
    // the comparison with the stored file.
    for (size_t i = 0; i < std::size(fields); i++) text += (i == 15 ? ",\n " : ", ") + FloatText(fields[i]);
    text += ", " + std::to_string(int{p.ExtraSubSamples}) + ", " + std::to_string(int{p.RateIndex}) + "},\n";
  }
  return text + "// clang-format on\n";
}

TEST(Presets, TheTenTextsAreTheValueTableAndEncodeBack) {
  for (int32_t id = 1; id <= GameSoundCount; ++id) {
    SCOPED_TRACE(GameSoundPreset(id).name);
    const SoundPresetEntry &entry = GameSoundPreset(id);
    EXPECT_EQ(entry.soundId, id);
    EXPECT_EQ(std::strlen(entry.text), static_cast<size_t>(PresetTextLength));
    EXPECT_TRUE(SameBytes(GamePreset(id), PresetValues[id - 1]));
    // Encodes the compiled row, not the block just decoded, so that matching mistakes in decoder
    // and encoder cannot cancel out.
    EXPECT_EQ(EncodePreset(PresetValues[id - 1]), entry.text);
    EXPECT_TRUE(IsPresetText(entry.text));
  }
  const std::string table = PresetValuesText();
  if (!GoldenDir().empty()) {
    EXPECT_TRUE(WriteGoldenFile("preset_values.inc", table)) << GoldenDir();
  }
  // After a failure the text comparison is left out and the hint is reported instead.
  if (!HasFailure()) {
    EXPECT_EQ(table, PinnedFileText("tests/sound/preset_values.inc")) << "written otherwise than pinned";
  } else {
    ADD_FAILURE() << GoldenHint;
  }
}

// The block is 98 bytes: the wave shape in 0 to 3, 23 floats in 4 to 95, then the two single
// bytes. It is compared as raw memory, so the test holds on a little-endian machine.
TEST(Presets, BytesLieAtTheirOffsetsLittleEndian) {
  uint8_t bytes[PresetSize];
  const SoundPreset preset = GamePreset(1);
  std::memcpy(bytes, &preset, PresetSize);
  // 0.53f is 0x3F07AE14; ExtraSubSamples 11 and RateIndex 6 close the block.
  const uint8_t expected[] = {0x00, 0x00, 0x00, 0x00, 0x14, 0xAE, 0x07, 0x3F};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  EXPECT_EQ(bytes[96], 11);
  EXPECT_EQ(bytes[97], 6);
}

TEST(Presets, RateTableWithIndexesOutsideItDeclaringTheFirstRate) {
  for (int32_t index = 0; index < SampleRateCount; index++)
    EXPECT_EQ(DeclaredSampleRate(static_cast<int8_t>(index)), SampleRates[index]) << index;
  // The index is signed, so both ends matter: -1 and -128 must fall back to the first rate just as
  // 127 does.
  for (int32_t index : {SampleRateCount, SampleRateCount + 1, -1, 127, -128})
    EXPECT_EQ(DeclaredSampleRate(static_cast<int8_t>(index)), SampleRates[0]) << index;
}

struct DecodeCase {
  const char *name;
  std::string text;
  std::vector<uint8_t> head;  // the decoded bytes; every later byte is 0
};

std::string Repeated(const std::string &part, int32_t times) {
  std::string text;
  for (int32_t k = 0; k < times; ++k) text += part;
  return text;
}

// Four characters of 6 bits make 3 bytes: ABSu is 0, 1, 18, 46 and packs to 00 14 AE. Padding
// shortens its own group without ending the decode, so QQ==QQ== gives 41 41. In =QUJ the values 0,
// 16, 20, 9 pack to 01 05 09.
TEST(Presets, DecodeShortLongAndMalformedTextsWithinTheBlock) {
  const DecodeCase cases[] = {
      {"empty", "", {}},
      {"one group", "AAAAABSu", {0, 0, 0, 0, 0x14, 0xAE}},
      {"left-over characters ignored", "AAAAABSuBz", {0, 0, 0, 0, 0x14, 0xAE}},
      {"padding in the third place gives one byte", "QQ==QQ==", {0x41, 0x41}},
      {"padding in the fourth place gives two bytes", "QUI=QUI=", {0x41, 0x42, 0x41, 0x42}},
      {"characters outside the alphabet count as 0", "!!!!Q!==", {0, 0, 0, 0x40}},
      {"bytes above 127", "\xff\x80\xc3\xa9QUJD", {0, 0, 0, 0x41, 0x42, 0x43}},
      {"padding early in a group counts as 0", "=QUJ", {0x01, 0x05, 0x09}},
  };
  for (const DecodeCase &c : cases) {
    SCOPED_TRACE(c.name);
    // An exact-size copy, so that a read past the text's end is caught by the sanitizer build.
    std::vector<char> text(c.text.begin(), c.text.end());
    // The iterator range leaves out the string's terminator, which DecodePreset needs to find the
    // end.
    text.push_back('\0');
    SoundPreset preset;
    // Filled with non-zero bytes first, so the comparison also shows that the decode clears what
    // the text does not reach.
    std::memset(&preset, 0xA5, PresetSize);
    DecodePreset(text.data(), preset);
    std::vector<uint8_t> expected(PresetSize, 0);
    std::copy(c.head.begin(), c.head.end(), expected.begin());
    EXPECT_EQ(std::memcmp(&preset, expected.data(), PresetSize), 0);
  }
}

TEST(Presets, DecodeCutsALongTextAtTheBlock) {
  const std::string fire = GameSoundPreset(1).text;
  // 32 groups fill 96 bytes and the 33rd gives the last 2. The third text would make 300 bytes and
  // has to stop inside its 33rd group.
  const std::string texts[] = {fire + GameSoundPreset(2).text, fire + "AAAA", Repeated("////", 100)};
  SoundPreset preset;
  DecodePreset(texts[0].c_str(), preset);
  EXPECT_TRUE(SameBytes(preset, GamePreset(1)));
  DecodePreset(texts[1].c_str(), preset);
  EXPECT_TRUE(SameBytes(preset, GamePreset(1)));
  DecodePreset(texts[2].c_str(), preset);
  std::vector<uint8_t> ones(PresetSize, 0xFF);
  EXPECT_EQ(std::memcmp(&preset, ones.data(), PresetSize), 0);
}

TEST(Presets, NullTextDecodesAsEmpty) {
  SoundPreset preset;
  std::memset(&preset, 0xA5, PresetSize);
  DecodePreset(nullptr, preset);
  EXPECT_TRUE(SameBytes(preset, SoundPreset{}));
}

TEST(Presets, OnlyCanonicalTextsOfOneBlockArePresetTexts) {
  const std::string fire = GameSoundPreset(1).text;
  std::string strayBits = fire;
  // CwY= packs to 11 and 6 with two zero bits left over; Z sets the lower one. Both decode to the
  // same bytes, so decoding alone cannot tell them apart.
  strayBits[130] = 'Z';  // "CwZ=": bits that no byte holds
  std::string badCharacter = fire;
  badCharacter[40] = '*';
  const struct {
    const char *name;
    std::string text;
    bool valid;
  } cases[] = {
      {"a game preset", fire, true},
      {"one character short", fire.substr(0, 131), false},
      {"one character long", fire + "A", false},
      {"no padding", fire.substr(0, 131) + "A", false},
      {"stray bits", strayBits, false},
      {"character outside the alphabet", badCharacter, false},
      {"empty", "", false},
  };
  for (const auto &c : cases) EXPECT_EQ(IsPresetText(c.text.c_str()), c.valid) << c.name;
  EXPECT_FALSE(IsPresetText(nullptr));
}

}  // namespace
