// Debris A, the fragment a splitting rock throws: a tan, craggy chip of
// stone in a faint cloud of dust. The colours are drawn below; the opacity
// follows each pixel's distance from the chip's outline, so the edge is
// soft and the dust thins out towards the corners.
#pragma once

#include "data/pictures/soft_edges.h"

constexpr int RockFragmentLowestAlpha = 4;
constexpr int RockFragmentHighestAlpha = 250;

// Alpha is left out here: the outline gives it.
constexpr PaletteEntry RockFragmentPalette[] = {
    {'.', 132, 110, 80, 0},   // dust
    {'K', 56, 42, 28, 0},     // crack
    {'1', 84, 62, 40, 0},     // stone, darkest
    {'2', 122, 92, 60, 0},
    {'3', 166, 130, 86, 0},
    {'4', 206, 172, 122, 0},
    {'5', 238, 216, 172, 0},  // stone, lit
};

constexpr PixelArt<32> RockFragmentArt = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "............4454................",
    "..........44445444..333.........",
    "..........44445444433333........",
    "..........44445444333333........",
    ".........4444454443333333.......",
    ".........4444455433333333.......",
    "........35555445333333333.......",
    "......3333335555333333333.......",
    "....33333333333KK2223333........",
    ".....33333333333K2222222........",
    "......3333333333KK2222222.......",
    ".......3333333333K22222222......",
    "........333333333KK22222222.....",
    "........2222222222K22222222.....",
    ".......2222222222KK1222222......",
    ".......222222222KK1111222.......",
    ".......222222222K1111112........",
    ".......22222222KK1111111........",
    "........2222222K11111111........",
    "........222222..11111111........",
    ".........222.....1111111........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};
static_assert(ArtIsWellFormed<32>(RockFragmentArt, RockFragmentPalette));

namespace rock_fragment {

constexpr bool IsStone(int c, int r) {
  return c >= 0 && r >= 0 && c < 32 && r < 32 && RockFragmentArt[r][c] != '.';
}

constexpr bool OnOutline(int c, int r) {
  return IsStone(c - 1, r) != IsStone(c, r) || IsStone(c + 1, r) != IsStone(c, r) ||
         IsStone(c, r - 1) != IsStone(c, r) || IsStone(c, r + 1) != IsStone(c, r);
}

struct EdgeMap {
  double at[32][32];  // [row][column]
};

// For every pixel the distance to the nearest pixel on the other side of
// the outline, positive inside the stone, negative in the dust. Only the
// pixels along the outline can be nearest.
constexpr EdgeMap EdgeDistances() {
  int outline[1024][2] = {};
  int count = 0;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c)
      if (OnOutline(c, r)) {
        outline[count][0] = c;
        outline[count][1] = r;
        ++count;
      }
  EdgeMap map{};
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      double nearest = 1e9;
      for (int i = 0; i < count; ++i) {
        const int c2 = outline[i][0], r2 = outline[i][1];
        if (IsStone(c2, r2) == IsStone(c, r)) continue;
        const double d2 = double(c2 - c) * (c2 - c) + double(r2 - r) * (r2 - r);
        nearest = d2 < nearest ? d2 : nearest;
      }
      const double d = art::Sqrt(nearest) - 0.5;
      map.at[r][c] = IsStone(c, r) ? d : -d;
    }
  }
  return map;
}

constexpr double OutlineOpacity = 0.8;  // the stone's outermost pixels
constexpr double SoftWidth = 1.5;       // pixels in from the outline to full density
constexpr double DustOpacity = 0.73;    // the dust right outside the outline

// The stone is nearly solid, a little softer along its outline; the dust
// round it thins out fast and has all but gone at the nearest corner.
constexpr double Opacity(double edge, double cornerDistance) {
  if (edge > 0) {
    return OutlineOpacity + (1 - OutlineOpacity) * art::Clamp((edge - 0.5) / SoftWidth, 0, 1);
  }
  const double fade = 1 - art::Clamp((-edge - 0.5) / (cornerDistance - 0.5), 0, 1);
  return DustOpacity * fade * fade;
}

}  // namespace rock_fragment

constexpr RgbaTable<32> RockFragmentPixels() {
  using namespace rock_fragment;
  const EdgeMap edge = EdgeDistances();
  const double corners[] = {-edge.at[0][0], -edge.at[0][31], -edge.at[31][0], -edge.at[31][31]};
  double corner = corners[0];
  for (const double d : corners) corner = d < corner ? d : corner;
  RgbaTable<32> table{};
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      const PaletteEntry &e =
          RockFragmentPalette[FindPaletteEntry(RockFragmentPalette, RockFragmentArt[r][c])];
      const uint8_t alpha = SoftAlpha(Opacity(edge.at[r][c], corner),
                                      RockFragmentLowestAlpha, RockFragmentHighestAlpha);
      PutPixel<32>(table, c, r, e.red, e.green, e.blue, alpha);
    }
  }
  return table;
}
static_assert(SoftEdgesHold<32>(RockFragmentPixels(), RockFragmentLowestAlpha,
                                RockFragmentHighestAlpha));
