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
    {'.', 150, 124, 88, 0},   // dust
    {'K', 78, 60, 40, 0},     // crack
    {'1', 108, 84, 56, 0},    // stone, darkest
    {'2', 142, 112, 74, 0},
    {'3', 176, 144, 98, 0},
    {'4', 206, 176, 128, 0},
    {'5', 232, 208, 164, 0},  // stone, lit
};

constexpr PixelArt<32> RockFragmentArt = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...............55...............",
    ".............55544..............",
    "...........5555443..............",
    "..........555544433.............",
    ".........55555444333............",
    "........5555544443332...........",
    "........455554444K33322.........",
    ".......4455554444K333222........",
    ".......44455544443K3322222......",
    "......344445544443K32222221.....",
    "......334444444333K222222211....",
    ".....3334444443333K2222222211...",
    ".....3333444433333K22222221111..",
    "......KKKK33333333K2222221111...",
    "......22222KKK3333K222221111....",
    ".......222222KKKK3K22221111.....",
    "........222222222KK2221111......",
    ".........2222222221111111.......",
    "..........222222111111..........",
    "...........22211111.............",
    ".............111................",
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

// Fully dense three pixels in; the dust fades out over the distance to
// the nearest corner.
constexpr double Opacity(double edge, double cornerDistance) {
  if (edge > 0) return 0.5 + 0.5 * art::Clamp((edge - 0.5) / 3.0, 0, 1);
  const double t = 1 - art::Clamp(-edge / cornerDistance, 0, 1);
  return 0.5 * t * t;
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
static_assert(SoftEdgesHold<32>(RockFragmentPixels(), RockFragmentLowestAlpha, RockFragmentHighestAlpha));
