// zorvantike-icon OUT.png SIZE — the ship picture, scaled to SIZE x SIZE
// with its transparency, as the icon of the desktop entry.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/textures.h"
#include "png_writer.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvantike-icon OUT.png SIZE\n");
    return 2;
  }
  const int32_t size = std::atoi(argv[2]);
  if (size < SpriteEdge || size % SpriteEdge != 0 || size > 1024) {
    std::fprintf(stderr, "zorvantike-icon: SIZE must be a multiple of %d up to 1024\n", SpriteEdge);
    return 2;
  }
  const int32_t scale = size / SpriteEdge;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int32_t y = 0; y < size; y++) {
    for (int32_t x = 0; x < size; x++) {
      // The picture runs column by column.
      const uint8_t *pixel = &ShipImage[4 * (SpriteEdge * (x / scale) + y / scale)];
      for (int32_t k = 0; k < 4; k++) rgba[4 * (static_cast<size_t>(y) * size + x) + k] = pixel[k];
    }
  }
  if (!WritePngFile(argv[1], size, size, 4, rgba)) {
    std::fprintf(stderr, "zorvantike-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
