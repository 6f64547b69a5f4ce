// The art of data/ as the full tables the drawing layer takes, made by the
// compiler, and the packings of them that the program keeps. Nothing here
// is a variable of the program: font.cpp and textures.cpp expand the
// packings at start-up into FontPixels and the pictures of the list
// (gfx/pictures.h), and the compiler checks that the expansion gives back
// exactly the tables below. Every picture's art file is included here.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "data/font_glyphs.h"
#include "data/pictures/debris_fireball.h"
#include "data/pictures/debris_rock.h"
#include "data/pictures/enemy_crescent.h"
#include "data/pictures/enemy_fighter.h"
#include "data/pictures/enemy_orb.h"
#include "data/pictures/enemy_pods.h"
#include "data/pictures/enemy_rock.h"
#include "data/pictures/pixel_art.h"
#include "data/pictures/ship.h"
#include "data/pictures/shot.h"
#include "gfx/art_packing.h"
#include "gfx/font_layout.h"
#include "gfx/pictures.h"

namespace font_art {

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

}  // namespace font_art

// FontPixels as the glyph art says.
constexpr std::array<uint8_t, FontPixelBytes> FontArtPixels = font_art::BuildFontPixels();

// Spot checks of the transposition: the top-left pixel of "E" is set, and the
// last column of "E" (byte 16 * 15 + r) is clear.
static_assert(FontArtPixels[('E' - FontFirstCode) * FontGlyphBytes] == 1);
static_assert(FontArtPixels[('E' - FontFirstCode) * FontGlyphBytes + 15 * FontGlyphEdge] == 0);

// The pictures of the list as their art says, column by column.
namespace picture_art {
#define ZV_PICTURE_ART(name, edge, handle, label, art) constexpr PictureOf<edge> name = art;
ZV_PICTURES(ZV_PICTURE_ART)
#undef ZV_PICTURE_ART
}  // namespace picture_art

// The packings: the font at 1 bit a pixel, each picture as indices into the
// palette of its own RGBA values, both in runs where runs pay.
static constexpr auto &FontPacked = Packing<1, FontArtPixels>::packed;
namespace picture_packing {
#define ZV_PICTURE_PACKING(name, edge, handle, label, art) \
  static constexpr auto &name = Packing<4, picture_art::name>::packed;
ZV_PICTURES(ZV_PICTURE_PACKING)
#undef ZV_PICTURE_PACKING
}  // namespace picture_packing

// What start-up expands is what the art says, byte for byte.
static_assert(SameTable(Unpacked(FontPacked), FontArtPixels));
static_assert(std::remove_reference_t<decltype(FontPacked)>::TableBytes == FontPixelBytes);
static_assert(Packing<1, FontArtPixels>::layout.indexBits == 1, "the font at 1 bit a pixel");
#define ZV_PICTURE_CHECK(name, edge, handle, label, art) \
  static_assert(SameTable(Unpacked(picture_packing::name), picture_art::name), label);
ZV_PICTURES(ZV_PICTURE_CHECK)
#undef ZV_PICTURE_CHECK
