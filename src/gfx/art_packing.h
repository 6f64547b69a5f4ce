// Tables of pixels kept small in the program. Each distinct pixel value is
// kept once in a palette; the pixels become a stream of entries, each an
// index into the palette followed by the length of the run of pixels that
// share it. Index and length take the fewest bits that serve the table (a
// length of 0 bits: every entry one pixel), chosen by the compiler for the
// smallest stream; entries are packed low bits first and may straddle bytes.
// The compiler packs a table made from the art; start-up expands it again
// into the full table. Pixel i of the table is pixel i of the stream, so the
// expansion keeps whatever pixel order the table has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct PackLayout {
  std::size_t colours;    // palette entries, 1 to 256
  std::size_t indexBits;  // 0 to 8
  std::size_t runBits;    // 0 to 8: a run of 1 to 2^runBits pixels
  std::size_t entries;
  constexpr std::size_t StreamBytes() const { return ((indexBits + runBits) * entries + 7) / 8; }
};

template <std::size_t PixelBytes, std::size_t Pixels, std::size_t Colours, std::size_t IndexBits,
          std::size_t RunBits, std::size_t StreamBytes>
struct PackedTable {
  static constexpr std::size_t PixelSize = PixelBytes, PixelCount = Pixels;
  static constexpr std::size_t TableBytes = PixelBytes * Pixels;
  static constexpr std::size_t indexBits = IndexBits, runBits = RunBits;
  std::array<uint8_t, PixelBytes * Colours> palette;
  std::array<uint8_t, StreamBytes> stream;
};

// Writes `pixels` pixels of `pixelBytes` bytes to out from a stream made by
// Pack. The one routine both for the compiler's check and for start-up.
[[gnu::noinline]] constexpr void ExpandPixels(const uint8_t *palette, std::size_t pixelBytes,
                                              std::size_t indexBits, std::size_t runBits,
                                              const uint8_t *stream, std::size_t pixels,
                                              uint8_t *out) {
  const std::size_t width = indexBits + runBits;
  std::size_t bit = 0;
  for (std::size_t done = 0; done < pixels;) {
    uint32_t entry = 0;
    for (std::size_t k = 0; k < width; ++k, ++bit)
      entry |= uint32_t{static_cast<uint8_t>(stream[bit / 8] >> bit % 8) & 1u} << k;
    const uint8_t *value = palette + pixelBytes * (entry & ((1u << indexBits) - 1));
    for (std::size_t run = (entry >> indexBits) + 1; run > 0 && done < pixels; --run, ++done)
      for (std::size_t b = 0; b < pixelBytes; ++b) *out++ = value[b];
  }
}

namespace art_packing {

template <std::size_t PixelBytes, std::size_t N>
constexpr bool SamePixel(const std::array<uint8_t, N> &table, std::size_t pixel,
                         const uint8_t *value) {
  for (std::size_t b = 0; b < PixelBytes; ++b)
    if (table[PixelBytes * pixel + b] != value[b]) return false;
  return true;
}

// The distinct pixel values in the order they first occur; more than 256
// have no packing, and the count then says 257.
template <std::size_t PixelBytes, std::size_t N>
struct Palette {
  uint8_t values[256 * PixelBytes] = {};
  std::size_t count = 0;

  constexpr std::size_t Find(const std::array<uint8_t, N> &table, std::size_t pixel) const {
    for (std::size_t k = 0; k < count; ++k)
      if (SamePixel<PixelBytes>(table, pixel, values + PixelBytes * k)) return k;
    return count;
  }
};

template <std::size_t PixelBytes, std::size_t N>
constexpr Palette<PixelBytes, N> PaletteOf(const std::array<uint8_t, N> &table) {
  static_assert(N % PixelBytes == 0);
  Palette<PixelBytes, N> palette{};
  for (std::size_t pixel = 0; pixel < N / PixelBytes; ++pixel) {
    if (palette.Find(table, pixel) < palette.count) continue;
    if (palette.count == 256) {
      palette.count = 257;
      return palette;
    }
    for (std::size_t b = 0; b < PixelBytes; ++b)
      palette.values[PixelBytes * palette.count + b] = table[PixelBytes * pixel + b];
    ++palette.count;
  }
  return palette;
}

// Entries a stream needs with runs of up to 2^runBits pixels.
template <std::size_t PixelBytes, std::size_t N>
constexpr std::size_t CountEntries(const std::array<uint8_t, N> &table, std::size_t runBits) {
  const std::size_t longest = std::size_t{1} << runBits;
  std::size_t entries = 0;
  for (std::size_t pixel = 0; pixel < N / PixelBytes;) {
    std::size_t run = 1;
    while (run < longest && pixel + run < N / PixelBytes &&
           SamePixel<PixelBytes>(table, pixel + run, &table[PixelBytes * pixel]))
      ++run;
    pixel += run;
    ++entries;
  }
  return entries;
}

constexpr std::size_t BitsFor(std::size_t colours) {
  std::size_t bits = 0;
  while ((std::size_t{1} << bits) < colours) ++bits;
  return bits;
}

}  // namespace art_packing

// The smallest stream for a table.
template <std::size_t PixelBytes, std::size_t N>
constexpr PackLayout LayoutOf(const std::array<uint8_t, N> &table) {
  const std::size_t colours = art_packing::PaletteOf<PixelBytes>(table).count;
  PackLayout best{colours, art_packing::BitsFor(colours), 0, N / PixelBytes};
  for (std::size_t runBits = 1; runBits <= 8; ++runBits) {
    const PackLayout layout{colours, best.indexBits, runBits,
                            art_packing::CountEntries<PixelBytes>(table, runBits)};
    if (layout.StreamBytes() < best.StreamBytes()) best = layout;
  }
  return best;
}

template <std::size_t PixelBytes, std::size_t N, std::size_t Colours, std::size_t IndexBits,
          std::size_t RunBits, std::size_t StreamBytes>
constexpr PackedTable<PixelBytes, N / PixelBytes, Colours, IndexBits, RunBits, StreamBytes> PackWith(
    const std::array<uint8_t, N> &table, const PackLayout &layout) {
  PackedTable<PixelBytes, N / PixelBytes, Colours, IndexBits, RunBits, StreamBytes> packed{};
  const art_packing::Palette<PixelBytes, N> palette = art_packing::PaletteOf<PixelBytes>(table);
  for (std::size_t b = 0; b < PixelBytes * Colours; ++b) packed.palette[b] = palette.values[b];
  const std::size_t longest = std::size_t{1} << layout.runBits;
  std::size_t bit = 0;
  for (std::size_t pixel = 0; pixel < N / PixelBytes;) {
    std::size_t run = 1;
    while (run < longest && pixel + run < N / PixelBytes &&
           art_packing::SamePixel<PixelBytes>(table, pixel + run, &table[PixelBytes * pixel]))
      ++run;
    const uint32_t entry = static_cast<uint32_t>(palette.Find(table, pixel) |
                                                 (run - 1) << layout.indexBits);
    for (std::size_t k = 0; k < layout.indexBits + layout.runBits; ++k, ++bit)
      if (entry >> k & 1) packed.stream[bit / 8] = static_cast<uint8_t>(packed.stream[bit / 8] | 1 << bit % 8);
    pixel += run;
  }
  return packed;
}

// Packing<1, Table>::packed: a table of one-byte pixels packed; Packing<4,
// Table> for RGBA. Table is a constexpr std::array of bytes.
template <std::size_t PixelBytes, const auto &Table>
struct Packing {
  static constexpr PackLayout layout = LayoutOf<PixelBytes>(Table);
  static_assert(layout.colours <= 256, "at most 256 distinct pixel values");
  static constexpr auto packed =
      PackWith<PixelBytes, sizeof(Table), layout.colours, layout.indexBits, layout.runBits,
               layout.StreamBytes()>(Table, layout);
};

template <typename Packed>
constexpr void UnpackInto(const Packed &packed, uint8_t *out) {
  ExpandPixels(packed.palette.data(), Packed::PixelSize, packed.indexBits, packed.runBits,
               packed.stream.data(), Packed::PixelCount, out);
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
