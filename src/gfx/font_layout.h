// The layout of the bitmap font, apart from the routines that use it, so
// that the compile-time art (art_tables.h) can build the font without
// including font.h, whose font.cpp includes the art.
#pragma once

#include <cstdint>

constexpr int32_t FontFirstCode = 32;   // letter k serves character code 32 + k
constexpr int32_t FontGlyphCount = 60;  // codes 32 (space) to 91 ('[')
constexpr int32_t FontGlyphEdge = 16;
constexpr int32_t FontGlyphBytes = FontGlyphEdge * FontGlyphEdge;
constexpr int32_t FontPixelBytes = FontGlyphCount * FontGlyphBytes;  // 15360
