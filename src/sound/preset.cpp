/*
 * Converts a sound preset between its raw bytes and base64 text, and looks up the sample rate an
 * index declares. Decoding and encoding both pass through a byte array and pack three bytes into
 * four 6-bit values. The validity check relies on the two being inverses: it decodes a text,
 * encodes the result and compares. No state is kept between calls.
 */
#include "sound/preset.h"

#include <cstring>

namespace {

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Padding = '=';

// Sextet of one character; anything outside the alphabet, "=" included, is 0.
uint32_t SextetOf(char c) {
  // strchr also finds the terminating zero, which would give 64, one more than six bits hold.
  const char *at = c == '\0' ? nullptr : std::strchr(Base64Alphabet, c);
  return at == nullptr ? 0u : static_cast<uint32_t>(at - Base64Alphabet);
}

// How many bytes a group yields: the padding in its third or fourth place shortens it.
int32_t GroupByteCount(const char *group) {
  // The third place is tested first because "==" fills both.
  if (group[2] == Padding) return 1;
  if (group[3] == Padding) return 2;
  return 3;
}

// True when the four characters before the text's end exist; never reads past it.
bool HasFullGroup(const char *text) {
  for (int32_t k = 0; k < 4; ++k) {
    if (text[k] == '\0') return false;
  }
  return true;
}

}  // namespace

int32_t DeclaredSampleRate(int8_t rateIndex) {
  if (rateIndex < 0 || rateIndex >= SampleRateCount) return SampleRates[0];
  return SampleRates[rateIndex];
}

void DecodePreset(const char *text, SoundPreset &preset) {
  uint8_t bytes[PresetSize] = {};
  int32_t filled = 0;
  for (const char *group = text == nullptr ? "" : text; filled < PresetSize && HasFullGroup(group);
       group += 4) {
    // "TWFu" gives 19, 22, 5 and 46, which pack into the bytes 77, 97 and 110.
    const uint32_t bits = SextetOf(group[0]) << 18 | SextetOf(group[1]) << 12 | SextetOf(group[2]) << 6 |
                          SextetOf(group[3]);
    const uint8_t decoded[3] = {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                                static_cast<uint8_t>(bits)};
    for (int32_t k = 0; k < GroupByteCount(group) && filled < PresetSize; ++k) bytes[filled++] = decoded[k];
  }
  std::memcpy(&preset, bytes, PresetSize);
}

std::string EncodePreset(const SoundPreset &preset) {
  uint8_t bytes[PresetSize];
  std::memcpy(bytes, &preset, PresetSize);
  std::string text;
  text.reserve(PresetTextLength);
  for (int32_t at = 0; at < PresetSize; at += 3) {
    // 32 full groups cover 96 bytes; the last, at 96, has 2 and so ends in one "=".
    const int32_t count = PresetSize - at < 3 ? PresetSize - at : 3;
    uint32_t bits = static_cast<uint32_t>(bytes[at]) << 16;
    if (count > 1) bits |= static_cast<uint32_t>(bytes[at + 1]) << 8;
    if (count > 2) bits |= bytes[at + 2];
    text += Base64Alphabet[bits >> 18 & 63];
    text += Base64Alphabet[bits >> 12 & 63];
    text += count > 1 ? Base64Alphabet[bits >> 6 & 63] : Padding;
    text += count > 2 ? Base64Alphabet[bits & 63] : Padding;
  }
  return text;
}

bool IsPresetText(const char *text) {
  if (text == nullptr || std::strlen(text) != static_cast<size_t>(PresetTextLength)) return false;
  SoundPreset preset;
  DecodePreset(text, preset);
  // A foreign character decodes as 0 and comes back as "A", so the comparison exposes it.
  return EncodePreset(preset) == text;
}
