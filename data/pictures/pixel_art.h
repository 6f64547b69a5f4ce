// Pictures drawn as text. Each character of a row names a palette entry;
// the rows run top to bottom as they read in the source. The drawing layer
// wants the pixels column by column, so the conversion turns them over at
// compile time: pixel (column c, row r) lands at byte 4 * (edge * c + r).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct PaletteEntry {
  char key;
  uint8_t red, green, blue, alpha;
};

template <std::size_t Edge>
using RgbaTable = std::array<uint8_t, 4 * Edge * Edge>;

// Rows of Edge characters (plus the closing zero of each string literal).
template <std::size_t Edge>
using PixelArt = char[Edge][Edge + 1];

template <std::size_t Count>
constexpr int FindPaletteEntry(const PaletteEntry (&palette)[Count], char key) {
  for (std::size_t i = 0; i < Count; ++i) {
    if (palette[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// Every row exactly Edge characters long, every character in the palette:
// a short row would otherwise pad itself silently with zeros.
template <std::size_t Edge, std::size_t Count>
constexpr bool ArtIsWellFormed(const PixelArt<Edge> &art, const PaletteEntry (&palette)[Count]) {
  for (std::size_t r = 0; r < Edge; ++r) {
    if (art[r][Edge] != '\0') return false;
    for (std::size_t c = 0; c < Edge; ++c) {
      if (FindPaletteEntry(palette, art[r][c]) < 0) return false;
    }
  }
  return true;
}

template <std::size_t Edge>
constexpr void PutPixel(RgbaTable<Edge> &table, std::size_t column, std::size_t row,
                        uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  const std::size_t at = 4 * (Edge * column + row);
  table[at + 0] = red;
  table[at + 1] = green;
  table[at + 2] = blue;
  table[at + 3] = alpha;
}

template <std::size_t Edge, std::size_t Count>
constexpr RgbaTable<Edge> ColumnMajorRgba(const PixelArt<Edge> &art,
                                          const PaletteEntry (&palette)[Count]) {
  RgbaTable<Edge> table{};
  for (std::size_t r = 0; r < Edge; ++r) {
    for (std::size_t c = 0; c < Edge; ++c) {
      const PaletteEntry &e = palette[FindPaletteEntry(palette, art[r][c])];
      PutPixel<Edge>(table, c, r, e.red, e.green, e.blue, e.alpha);
    }
  }
  return table;
}
