#include "gfx/font.h"

#include "base/state.h"
#include "gfx/art_tables.h"
#include "gfx/vexlin.h"

// Kept at 1 bit a pixel and expanded when the program starts.
const std::array<uint8_t, FontPixelBytes> FontPixels = UnpackAtStartUp(FontPacked);

void SetUpFontLetters() {
  for (int32_t k = 0; k < FontGlyphCount; ++k) {
    FontLetters[FontFirstCode + k] =
        VXCatch1BPLFontLetter(FontPixels.data(), FontPixelBytes, FontGlyphEdge, k);
  }
}

void DrawText(std::string_view text, int32_t x, int32_t y, int32_t w, int32_t h,
              float r, float g, float b, float a) {
  for (size_t i = 1; i <= text.size(); ++i) {
    // Codes past the table (above 100) have no letter, like codes 0..31.
    const uint8_t code = static_cast<uint8_t>(text[i - 1]);
    const int32_t letter = code < FontLetterCount ? FontLetters[code] : 0;
    // 64-bit so that a long text cannot overflow the position.
    const int64_t left = int64_t{x} + static_cast<int64_t>(i) * w + 1;
    VXDrawTexture(letter, static_cast<float>(left), static_cast<float>(y),
                  static_cast<float>(w), static_cast<float>(h), r, g, b, a);
  }
}

std::string_view LabelAndNumber(char (&out)[NumberTextRoom], const char *label, int32_t value) {
  size_t n = 0;
  while (label[n] != '\0' && n < NumberTextRoom) {
    out[n] = label[n];
    ++n;
  }
  char digits[10];
  size_t count = 0;
  // Unsigned, so that the lowest value has a magnitude too.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0 && n < NumberTextRoom) out[n++] = '-';
  while (count > 0 && n < NumberTextRoom) out[n++] = digits[--count];
  return {out, n};
}
