// zorvantike-icon OUT.png SIZE — the desktop icon at SIZE x SIZE: the ship
// picture with each pixel repeated where SIZE is a whole multiple of its 32
// pixels, the icon drawn for that size (data/icons/ship_icons.h) where it is
// 16, 24 or 48. Written as a compressed RGBA PNG (deflate.cpp).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/icons/ship_icons.h"
#include "deflate.h"
#include "gfx/textures.h"
#include "png_writer.h"

namespace {

constexpr auto Icon16 = ColumnMajorRgba<16>(ShipIcon16Art, ShipPalette);
constexpr auto Icon24 = ColumnMajorRgba<24>(ShipIcon24Art, ShipPalette);
constexpr auto Icon48 = ColumnMajorRgba<48>(ShipIcon48Art, ShipPalette);

// The pictures run column by column; the PNG wants rows.
void RowsFromColumns(const uint8_t *columns, int32_t edge, int32_t repeat, std::vector<uint8_t> &rgba) {
  const int32_t size = edge * repeat;
  rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  for (int32_t y = 0; y < size; y++) {
    for (int32_t x = 0; x < size; x++) {
      const uint8_t *cell = &columns[4 * (edge * (x / repeat) + y / repeat)];
      for (int32_t k = 0; k < 4; k++) rgba[4 * (static_cast<size_t>(y) * size + x) + k] = cell[k];
    }
  }
}

bool IconPixels(int32_t size, std::vector<uint8_t> &rgba) {
  if (size == 16) RowsFromColumns(Icon16.data(), 16, 1, rgba);
  else if (size == 24) RowsFromColumns(Icon24.data(), 24, 1, rgba);
  else if (size == 48) RowsFromColumns(Icon48.data(), 48, 1, rgba);
  else if (size % SpriteEdge == 0) RowsFromColumns(ShipImage.data(), SpriteEdge, size / SpriteEdge, rgba);
  else return false;
  return true;
}

// One PNG filter type for every row; the caller tries each and keeps the
// smallest result, which for pixel art of a few colours is as good as
// choosing row by row.
std::vector<uint8_t> Filtered(const std::vector<uint8_t> &rgba, int32_t size, uint8_t type) {
  const size_t stride = static_cast<size_t>(size) * 4;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * size);
  for (int32_t y = 0; y < size; y++) {
    out.push_back(type);
    const uint8_t *row = &rgba[y * stride], *above = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; i++) {
      const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = (above && i >= 4) ? above[i - 4] : 0;
      int predicted = 0;
      if (type == 1) predicted = a;
      else if (type == 2) predicted = b;
      else if (type == 3) predicted = (a + b) / 2;
      else if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
      }
      out.push_back(static_cast<uint8_t>(row[i] - predicted));
    }
  }
  return out;
}

void AppendChunk(std::string &png, const char *type, const std::string &data) {
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int32_t shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(length >> shift));
  const std::string body = std::string(type, 4) + data;
  png += body;
  const uint32_t crc = Crc32(reinterpret_cast<const uint8_t *>(body.data()), body.size());
  for (int32_t shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(crc >> shift));
}

std::string EncodeCompressedPng(const std::vector<uint8_t> &rgba, int32_t size) {
  std::string best;
  for (uint8_t type = 0; type <= 4; type++) {
    const std::string packed = ZlibCompress(Filtered(rgba, size, type));
    if (best.empty() || packed.size() < best.size()) best = packed;
  }
  std::string header;
  for (int32_t i = 0; i < 2; i++) {
    for (int32_t shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(size >> shift));
  }
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filtered, not interlaced
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", best);
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvantike-icon OUT.png SIZE\n");
    return 2;
  }
  const int32_t size = std::atoi(argv[2]);
  std::vector<uint8_t> rgba;
  if (size <= 0 || size > 1024 || !IconPixels(size, rgba)) {
    std::fprintf(stderr, "zorvantike-icon: SIZE must be 16, 24, 48 or a multiple of %d up to 1024\n", SpriteEdge);
    return 2;
  }
  const std::string png = EncodeCompressedPng(rgba, size);
  FILE *out = std::fopen(argv[1], "wb");
  const bool written = out != nullptr && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "zorvantike-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
