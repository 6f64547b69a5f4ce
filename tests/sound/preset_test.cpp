/*
 * Checks the text form of the sound presets against a table of field values and against expected
 * bytes. Each stored text is decoded and compared with its table row, and the row is encoded and
 * compared with the text, so the two directions check each other. Further tests feed the decoder
 * short, long, malformed and null texts, where it must fill exactly one block of PresetSize bytes.
 * IsPresetText is stricter: it must refuse texts that the decoder takes but that are not the
 * canonical form of one block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "synth_fixture.h"

namespace {

// The value table of the ten presets, one row per SoundId, in field order.
const SoundPreset PresetValues[GameSoundCount] = {
    {0, 0.53f, 0.20f, -0.31f, 0.01f, 0.76f, -0.51f, 0.0f, 0.01f, 0.0f, -0.03f, 0.38f, 0.38f, 0.09f, -0.08f, 0.99f,
     -0.01f, 0.10f, -0.04f, -0.03f, -0.06f, 0.06f, 0.02f, -0.01f, 11, 6},
    {3, 0.21f, 0.0f, -0.27f, 0.0f, 0.0f, 0.0f, 0.70f, 0.19f, 0.0f, 0.0f, 0.17f, 0.09f, 0.71f, 0.0f, 0.99f,
     0.0f, 0.0f, 0.0f, 0.04f, -0.19f, 0.52f, 0.0f, 0.0f, 8, 1},
    {3, 0.42f, 0.0f, -0.38f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f, 0.25f, 0.0f, 0.0f, 0.99f,
     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8, 2},
    {1, 0.80f, 0.20f, -0.52f, 0.0f, 0.16f, 0.18f, 0.0f, 0.0f, 0.0f, -0.04f, 0.06f, -0.10f, 0.0f, 0.0f, 0.99f,
     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 11, 2},
    {3, 0.10f, 0.0f, -0.31f, 0.0f, 0.0f, 0.0f, 0.54f, 0.10f, 0.0f, 0.0f, 0.22f, 0.47f, 0.21f, 0.0f, 0.99f,
     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.71f, 0.0f, 0.0f, 8, 3},
    {1, 0.46f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.20f, 0.01f, 0.0f, 0.0f, 0.99f,
     0.0f, 0.10f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8, 4},
    {0, 0.26f, 0.0f, 0.0f, 0.0f, 0.54f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.17f, 0.17f, 0.0f, 0.0f, 0.99f,
     0.0f, 0.10f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 14, 2},
    {0, 0.62f, 0.0f, -0.32f, 0.01f, -0.27f, 0.0f, 0.59f, -0.27f, -0.78f, -0.76f, 0.31f, -0.37f, 0.18f, -0.66f, 0.54f,
     0.01f, 0.0f, -0.41f, 0.01f, 0.0f, 0.62f, 0.78f, -0.95f, 4, 3},
    {2, 0.89f, 0.58f, -0.27f, 0.0f, 0.38f, 0.08f, 0.0f, 0.0f, 0.0f, 0.0f, 0.16f, 0.11f, 0.11f, 0.0f, 0.99f,
     0.0f, 0.19f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8, 1},
    {1, 0.31f, 0.0f, 0.27f, -0.04f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, -0.06f, 0.58f, -0.44f, 0.0f, 0.87f,
     0.0f, 0.02f, 0.0f, 0.0f, 0.0f, 0.36f, 0.0f, 0.0f, 11, 4},
};

TEST(Presets, TheTenTextsAreTheValueTableAndEncodeBack) {
  for (int32_t id = 1; id <= GameSoundCount; ++id) {
    SCOPED_TRACE(GameSoundPreset(id).name);
    const SoundPresetEntry &entry = GameSoundPreset(id);
    EXPECT_EQ(entry.soundId, id);
    // 132 characters are 33 groups of four, which hold 99 bytes, less one for the closing padding:
    // a block of 98 bytes.
    EXPECT_EQ(std::strlen(entry.text), static_cast<size_t>(PresetTextLength));
    EXPECT_TRUE(SameBytes(GamePreset(id), PresetValues[id - 1]));
    EXPECT_EQ(EncodePreset(PresetValues[id - 1]), entry.text);
    EXPECT_TRUE(IsPresetText(entry.text));
  }
}

TEST(Presets, BytesLieAtTheirOffsetsLittleEndian) {
  uint8_t bytes[PresetSize];
  const SoundPreset preset = GamePreset(1);
  std::memcpy(bytes, &preset, PresetSize);
  // 0.53f is 0x3F07AE14; ExtraSubSamples 11 and RateIndex 6 close the block.
  const uint8_t expected[] = {0x00, 0x00, 0x00, 0x00, 0x14, 0xAE, 0x07, 0x3F};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  // Twenty-four fields of four bytes come first, so the two single bytes lie at 24 * 4 = 96 and at
  // 97, the last of the block.
  EXPECT_EQ(bytes[96], 11);
  EXPECT_EQ(bytes[97], 6);
}

TEST(Presets, RateTableWithIndexesOutsideItDeclaringTheFirstRate) {
  // The index is a signed byte, so the cases take the nearest values outside 0 to 8, which are 9
  // and -1, and the two ends of its range, 127 and -128.
  const struct {
    int8_t index;
    int32_t rate;
  } cases[] = {{0, 44100}, {1, 8000},   {2, 11025}, {3, 22050}, {4, 32000}, {5, 44100},  {6, 48000},
               {7, 96000}, {8, 192000}, {9, 44100}, {-1, 44100}, {127, 44100}, {-128, 44100}};
  for (const auto &c : cases) EXPECT_EQ(DeclaredSampleRate(c.index), c.rate) << int{c.index};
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

TEST(Presets, DecodeShortLongAndMalformedTextsWithinTheBlock) {
  // Malformed groups still have one defined result. In "!!!!Q!==" the first group counts as four
  // zeros and gives three 0 bytes; in the second, Q is 16 and ! is 0, so the bits 010000 000000
  // start with 0x40, and the padding leaves just that byte. In "=QUJ" the values 0, 16, 20 and 9
  // give 0x01, 0x05, 0x09.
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
    // The copy above leaves out the terminator, and the decoder is given no length, so it needs
    // this byte to find the end.
    text.push_back('\0');
    SoundPreset preset;
    // A filler other than 0 exposes bytes that the decoder fails to write; in a block of zeros
    // they would go unnoticed.
    std::memset(&preset, 0xA5, PresetSize);
    DecodePreset(text.data(), preset);
    std::vector<uint8_t> expected(PresetSize, 0);
    std::copy(c.head.begin(), c.head.end(), expected.begin());
    EXPECT_EQ(std::memcmp(&preset, expected.data(), PresetSize), 0);
  }
}

TEST(Presets, DecodeCutsALongTextAtTheBlock) {
  const std::string fire = GameSoundPreset(1).text;
  // The first preset fills the block exactly, so whatever follows it must be dropped. Each /
  // stands for six set bits, so 400 of them decode to 300 bytes of 0xFF, of which the block takes
  // 98.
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
  // The true last group is "CwY=", for the bytes 11 and 6. Y is 24, binary 011000, and Z is 25,
  // binary 011001: the lowest two bits fall past the second byte, so they add nothing to the data
  // and only the strict check notices them.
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
