#include "gfx/font.h"

#include "data/font_glyphs.h"
#include "base/state.h"
#include "gfx/vexlin.h"

namespace {

constexpr int32_t GlyphArtLength = 1 + FontGlyphEdge * (FontGlyphEdge + 1);

// A newline, then 16 rows of 16 '#' or '.' each closed by a newline.
constexpr bool GlyphArtIsWellFormed(const char *art) {
  if (art[0] != '\n') return false;
  for (int32_t row = 0; row < FontGlyphEdge; ++row) {
    const char *line = art + 1 + row * (FontGlyphEdge + 1);
    for (int32_t column = 0; column < FontGlyphEdge; ++column) {
      if (line[column] != '#' && line[column] != '.') return false;
    }
    if (line[FontGlyphEdge] != '\n') return false;
  }
  return art[GlyphArtLength] == '\0';
}

constexpr bool FontArtIsWellFormed() {
  for (int32_t k = 0; k < FontGlyphCount; ++k) {
    if (FontGlyphs[k].code != FontFirstCode + k) return false;
    if (!GlyphArtIsWellFormed(FontGlyphs[k].art)) return false;
  }
  return true;
}

static_assert(sizeof(FontGlyphs) / sizeof(FontGlyphs[0]) == FontGlyphCount,
              "one glyph for every code from 32 to 91");
static_assert(FontArtIsWellFormed(),
              "glyphs in code order, each 16 rows of 16 '#' or '.'");

// The art is drawn row by row; the letters are stored column by column.
constexpr std::array<uint8_t, FontPixelBytes> BuildFontPixels() {
  std::array<uint8_t, FontPixelBytes> pixels{};
  for (int32_t k = 0; k < FontGlyphCount; ++k) {
    for (int32_t row = 0; row < FontGlyphEdge; ++row) {
      const char *line = FontGlyphs[k].art + 1 + row * (FontGlyphEdge + 1);
      for (int32_t column = 0; column < FontGlyphEdge; ++column) {
        pixels[k * FontGlyphBytes + column * FontGlyphEdge + row] = line[column] == '#' ? 1 : 0;
      }
    }
  }
  return pixels;
}

}  // namespace

constexpr std::array<uint8_t, FontPixelBytes> FontPixels = BuildFontPixels();

// Spot checks of the transposition: the top-left pixel of "E" is set, and the
// last column of "E" (byte 16 * 15 + r) is clear.
static_assert(FontPixels[('E' - FontFirstCode) * FontGlyphBytes] == 1);
static_assert(FontPixels[('E' - FontFirstCode) * FontGlyphBytes + 15 * FontGlyphEdge] == 0);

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
