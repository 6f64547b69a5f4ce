// Tables of pixels kept small in the program: each distinct pixel value once
// in a palette, and every pixel an index into it of 1, 2, 4 or 8 bits, the
// fewest that hold the palette. The compiler packs a table made from the
// art; start-up expands it again into the full table the drawing layer
// takes. Pixel i of the table is index i of the packing, so the expansion
// keeps whatever pixel order the table has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t PixelBytes, std::size_t Pixels, std::size_t Bits, std::size_t Colours>
struct PackedTable {
  static_assert(Bits == 1 || Bits == 2 || Bits == 4 || Bits == 8, "an index never straddles bytes");
  static_assert(Colours >= 1 && Colours <= (std::size_t{1} << Bits));
  static constexpr std::size_t TableBytes = PixelBytes * Pixels;
  std::array<uint8_t, PixelBytes * Colours> palette;
  std::array<uint8_t, (Pixels * Bits + 7) / 8> indices;  // low bits first
};

namespace art_packing {

template <std::size_t PixelBytes, std::size_t N>
constexpr bool SamePixel(const std::array<uint8_t, N> &table, std::size_t pixel,
                         const uint8_t *value) {
  for (std::size_t b = 0; b < PixelBytes; ++b)
    if (table[PixelBytes * pixel + b] != value[b]) return false;
  return true;
}

// Palette of the distinct pixel values in the order they first occur, and
// the number of them; at most 256.
template <std::size_t PixelBytes, std::size_t N>
struct Palette {
  uint8_t values[256 * PixelBytes] = {};
  std::size_t count = 0;

  constexpr int Find(const std::array<uint8_t, N> &table, std::size_t pixel) const {
    for (std::size_t k = 0; k < count; ++k)
      if (SamePixel<PixelBytes>(table, pixel, values + PixelBytes * k)) return static_cast<int>(k);
    return -1;
  }
};

template <std::size_t PixelBytes, std::size_t N>
constexpr Palette<PixelBytes, N> PaletteOf(const std::array<uint8_t, N> &table) {
  static_assert(N % PixelBytes == 0);
  Palette<PixelBytes, N> palette{};
  for (std::size_t pixel = 0; pixel < N / PixelBytes; ++pixel) {
    if (palette.Find(table, pixel) >= 0) continue;
    // More than 256 values have no packing; the count says so.
    if (palette.count == 256) return {{}, 257};
    for (std::size_t b = 0; b < PixelBytes; ++b)
      palette.values[PixelBytes * palette.count + b] = table[PixelBytes * pixel + b];
    ++palette.count;
  }
  return palette;
}

}  // namespace art_packing

// The number of distinct pixel values of a table (above 256: not packable).
template <std::size_t PixelBytes, std::size_t N>
constexpr std::size_t CountColours(const std::array<uint8_t, N> &table) {
  return art_packing::PaletteOf<PixelBytes>(table).count;
}

// The fewest bits of 1, 2, 4 or 8 that number that many colours.
constexpr std::size_t IndexBits(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

template <std::size_t PixelBytes, std::size_t Colours, std::size_t N>
using PackingOf = PackedTable<PixelBytes, N / PixelBytes, IndexBits(Colours), Colours>;

// Pack<4, CountColours<4>(table)>(table): the table as palette and indices.
template <std::size_t PixelBytes, std::size_t Colours, std::size_t N>
constexpr PackingOf<PixelBytes, Colours, N> Pack(const std::array<uint8_t, N> &table) {
  using Packed = PackingOf<PixelBytes, Colours, N>;
  constexpr std::size_t Bits = IndexBits(Colours);
  const art_packing::Palette<PixelBytes, N> palette = art_packing::PaletteOf<PixelBytes>(table);
  Packed packed{};
  for (std::size_t b = 0; b < PixelBytes * Colours; ++b) packed.palette[b] = palette.values[b];
  for (std::size_t pixel = 0; pixel < N / PixelBytes; ++pixel) {
    const auto index = static_cast<uint8_t>(palette.Find(table, pixel));
    const std::size_t bit = pixel * Bits;
    packed.indices[bit / 8] = static_cast<uint8_t>(packed.indices[bit / 8] | index << bit % 8);
  }
  return packed;
}

// Writes the full table of a packing to out (TableBytes bytes).
template <std::size_t PixelBytes, std::size_t Pixels, std::size_t Bits, std::size_t Colours>
constexpr void UnpackInto(const PackedTable<PixelBytes, Pixels, Bits, Colours> &packed,
                          uint8_t *out) {
  constexpr std::size_t PerByte = 8 / Bits;
  constexpr unsigned Mask = (1u << Bits) - 1;
  for (std::size_t i = 0; i < packed.indices.size(); ++i) {
    unsigned byte = packed.indices[i];
    for (std::size_t k = 0; k < PerByte && i * PerByte + k < Pixels; ++k, byte >>= Bits) {
      const uint8_t *value = packed.palette.data() + PixelBytes * (byte & Mask);
      for (std::size_t b = 0; b < PixelBytes; ++b) *out++ = value[b];
    }
  }
}

template <typename Packed>
constexpr std::array<uint8_t, Packed::TableBytes> Unpacked(const Packed &packed) {
  std::array<uint8_t, Packed::TableBytes> table{};
  UnpackInto(packed, table.data());
  return table;
}

// std::array's == is not constexpr before C++20.
template <std::size_t N>
constexpr bool SameTable(const std::array<uint8_t, N> &a, const std::array<uint8_t, N> &b) {
  for (std::size_t i = 0; i < N; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The same expansion for start-up, where it must not be folded back into a
// constant: a table initialised from it is made when the program starts.
template <typename Packed>
std::array<uint8_t, Packed::TableBytes> UnpackAtStartUp(const Packed &packed) {
  std::array<uint8_t, Packed::TableBytes> table;
  UnpackInto(packed, table.data());
  return table;
}
