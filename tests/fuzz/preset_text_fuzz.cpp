// The preset text decoder on any text. The text sits alone in a heap block of
// exactly its length plus the terminator, so a read past its end is a
// finding. The result must match a plain decoder written from the rules of
// preset.h, and texts that pass IsPresetText must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "sound/preset.h"

namespace {

int32_t Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

// Groups of four in order; "=" third gives one byte, "=" fourth two; an
// incomplete last group is ignored; at most 98 bytes, the rest 0.
void PlainDecode(const std::string &text, uint8_t (&bytes)[PresetSize]) {
  std::memset(bytes, 0, sizeof bytes);
  size_t filled = 0;
  for (size_t at = 0; at + 4 <= text.size() && filled < sizeof bytes; at += 4) {
    const int32_t bits = Sextet(text[at]) << 18 | Sextet(text[at + 1]) << 12 | Sextet(text[at + 2]) << 6 |
                         Sextet(text[at + 3]);
    const size_t count = text[at + 2] == '=' ? 1 : text[at + 3] == '=' ? 2 : 3;
    for (size_t k = 0; k < count && filled < sizeof bytes; ++k) {
      bytes[filled++] = static_cast<uint8_t>(bits >> (16 - 8 * k));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The decoder reads up to the first 0; so does the plain one.
  const std::string text(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
  char *exact = static_cast<char *>(std::malloc(text.size() + 1));
  std::memcpy(exact, text.c_str(), text.size() + 1);

  SoundPreset preset;
  std::memset(&preset, 0xA5, sizeof preset);  // every byte must be overwritten
  DecodePreset(exact, preset);
  uint8_t expected[PresetSize];
  PlainDecode(text, expected);
  FUZZ_CHECK(std::memcmp(&preset, expected, PresetSize) == 0);

  const std::string encoded = EncodePreset(preset);
  FUZZ_CHECK(encoded.size() == static_cast<size_t>(PresetTextLength));
  FUZZ_CHECK(IsPresetText(encoded.c_str()));
  if (IsPresetText(exact)) FUZZ_CHECK(encoded == text);
  std::free(exact);

  // Any 98 bytes: encoded, then decoded back unchanged.
  if (size >= static_cast<size_t>(PresetSize)) {
    SoundPreset block;
    std::memcpy(&block, data, PresetSize);
    const std::string blockText = EncodePreset(block);
    FUZZ_CHECK(IsPresetText(blockText.c_str()));
    SoundPreset back;
    DecodePreset(blockText.c_str(), back);
    FUZZ_CHECK(std::memcmp(&back, &block, PresetSize) == 0);
  }

  SoundPreset empty;
  std::memset(&empty, 0xA5, sizeof empty);
  DecodePreset(nullptr, empty);
  const SoundPreset zero{};
  FUZZ_CHECK(std::memcmp(&empty, &zero, PresetSize) == 0);
  return 0;
}
