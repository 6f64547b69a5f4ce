// zorvantike-icon OUT.png SIZE — the ship picture, scaled to SIZE x SIZE
// with its transparency, as the icon of the desktop entry.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/textures.h"
#include "png_writer.h"

namespace {

// How much of source cell `cell` the output pixel `pixel` of `size` covers,
// in source cells (0 to 1).
double Overlap(int32_t pixel, int32_t size, int32_t cell) {
  const double from = static_cast<double>(pixel) * SpriteEdge / size;
  const double to = static_cast<double>(pixel + 1) * SpriteEdge / size;
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

// One output pixel: the mean of the cells it covers, colours weighted by
// their opacity so transparent cells lend no colour to the edge. At whole
// multiples of the picture's edge a pixel covers one cell and copies it.
void ScaledPixel(int32_t size, int32_t x, int32_t y, uint8_t *out) {
  double weight = 0, alpha = 0, colour[3] = {0, 0, 0};
  for (int32_t cx = 0; cx < SpriteEdge; cx++) {
    const double wx = Overlap(x, size, cx);
    if (wx == 0) continue;
    for (int32_t cy = 0; cy < SpriteEdge; cy++) {
      const double w = wx * Overlap(y, size, cy);
      if (w == 0) continue;
      // The picture runs column by column.
      const uint8_t *cell = &ShipImage[4 * (SpriteEdge * cx + cy)];
      weight += w;
      alpha += w * cell[3];
      for (int32_t k = 0; k < 3; k++) colour[k] += w * cell[3] * cell[k];
    }
  }
  for (int32_t k = 0; k < 3; k++) {
    out[k] = alpha > 0 ? static_cast<uint8_t>(std::lround(colour[k] / alpha)) : 0;
  }
  out[3] = static_cast<uint8_t>(std::lround(alpha / weight));
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvantike-icon OUT.png SIZE\n");
    return 2;
  }
  const int32_t size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "zorvantike-icon: SIZE must be 16 to 1024\n");
    return 2;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int32_t y = 0; y < size; y++) {
    for (int32_t x = 0; x < size; x++) {
      ScaledPixel(size, x, y, &rgba[4 * (static_cast<size_t>(y) * size + x)]);
    }
  }
  if (!WritePngFile(argv[1], size, size, 4, rgba)) {
    std::fprintf(stderr, "zorvantike-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
