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
  std::size_t edge;       // 0: pixels in table order; else a square table read row by row
  constexpr std::size_t StreamBytes() const { return ((indexBits + runBits) * entries + 7) / 8; }
};

template <std::size_t PixelBytes, std::size_t Pixels, std::size_t Colours, std::size_t IndexBits,
          std::size_t RunBits, std::size_t Edge, std::size_t StreamBytes>
struct PackedTable {
  static constexpr std::size_t PixelSize = PixelBytes, PixelCount = Pixels;
  static constexpr std::size_t TableBytes = PixelBytes * Pixels;
  static constexpr std::size_t indexBits = IndexBits, runBits = RunBits;
  static constexpr std::size_t PaletteBytes = PixelBytes * Colours, StreamSize = StreamBytes;
  // The palette, then the stream.
  std::array<uint8_t, PaletteBytes + StreamBytes> bytes;
  // What ExpandPixels needs besides the bytes, in one number so that a call
  // takes three arguments.
  static constexpr uint64_t Shape = PixelBytes | IndexBits << 8 | RunBits << 16 |
                                    uint64_t{PaletteBytes} << 24 | uint64_t{Pixels} << 40 |
                                    uint64_t{Edge} << 56;
};

// Writes the pixels of a packing to out: bytes holds the palette and then
// the stream, shape the pixel size (bits 0-7), the index and run widths
// (8-15, 16-23), the palette's size in bytes (24-39), the pixel count
// (40-55) and, for a square table whose stream runs row by row, its edge
// (56 up; 0 when the stream is in table order). The one routine both for the compiler's check and for start-up.
[[gnu::noinline]] constexpr void ExpandPixels(const uint8_t *bytes, uint64_t shape, uint8_t *out) {
  const auto pixelBytes = static_cast<std::size_t>(shape & 0xff);
  const auto indexBits = static_cast<unsigned>(shape >> 8 & 0xff);
  const auto width = indexBits + static_cast<unsigned>(shape >> 16 & 0xff);
  const uint8_t *stream = bytes + (shape >> 24 & 0xffff);
  const auto pixels = static_cast<std::size_t>(shape >> 40 & 0xffff);
  const auto edge = static_cast<std::size_t>(shape >> 56);
  std::size_t bit = 0;
  for (std::size_t done = 0; done < pixels;) {
    uint32_t entry = 0;
    for (unsigned k = 0; k < width; ++k, ++bit)
      entry |= uint32_t{static_cast<uint8_t>(stream[bit / 8] >> bit % 8) & 1u} << k;
    const uint8_t *value = bytes + pixelBytes * (entry & ((1u << indexBits) - 1));
    for (std::size_t run = (entry >> indexBits) + 1; run > 0 && done < pixels; --run, ++done) {
      uint8_t *at = out + pixelBytes * (edge ? edge * (done % edge) + done / edge : done);
      for (std::size_t b = 0; b < pixelBytes; ++b) at[b] = value[b];
    }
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

// The table pixel of stream pixel p.
constexpr std::size_t TablePixel(std::size_t p, std::size_t edge) {
  return edge ? edge * (p % edge) + p / edge : p;
}

// The run of equal pixels from stream pixel p, at most `longest` long.
template <std::size_t PixelBytes, std::size_t N>
constexpr std::size_t RunAt(const std::array<uint8_t, N> &table, std::size_t p,
                            std::size_t longest, std::size_t edge) {
  std::size_t run = 1;
  while (run < longest && p + run < N / PixelBytes &&
         SamePixel<PixelBytes>(table, TablePixel(p + run, edge),
                               &table[PixelBytes * TablePixel(p, edge)]))
    ++run;
  return run;
}

// Entries a stream needs with runs of up to 2^runBits pixels.
template <std::size_t PixelBytes, std::size_t N>
constexpr std::size_t CountEntries(const std::array<uint8_t, N> &table, std::size_t runBits,
                                   std::size_t edge) {
  std::size_t entries = 0;
  for (std::size_t pixel = 0; pixel < N / PixelBytes;) {
    const std::size_t run = RunAt<PixelBytes>(table, pixel, std::size_t{1} << runBits, edge);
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

// The smallest stream for a table, in table order or, for a square table,
// row by row (the pictures are stored column by column, and a picture
// lying across has the longer runs along its rows).
template <std::size_t PixelBytes, std::size_t N>
constexpr PackLayout LayoutOf(const std::array<uint8_t, N> &table) {
  const std::size_t colours = art_packing::PaletteOf<PixelBytes>(table).count;
  const std::size_t indexBits = art_packing::BitsFor(colours);
  PackLayout best{colours, indexBits, 0, N / PixelBytes, 0};
  std::size_t square = 0;
  while (square * square < N / PixelBytes) ++square;
  const bool byRows = square * square == N / PixelBytes && square > 1 && square < 256;
  for (std::size_t edge : {std::size_t{0}, byRows ? square : 0}) {
    for (std::size_t runBits = 0; runBits <= 8; ++runBits) {
      const PackLayout layout{colours, indexBits, runBits,
                              art_packing::CountEntries<PixelBytes>(table, runBits, edge), edge};
      if (layout.StreamBytes() < best.StreamBytes()) best = layout;
    }
  }
  return best;
}

template <std::size_t PixelBytes, std::size_t N, std::size_t Colours, std::size_t IndexBits,
          std::size_t RunBits, std::size_t Edge, std::size_t StreamBytes>
constexpr PackedTable<PixelBytes, N / PixelBytes, Colours, IndexBits, RunBits, Edge, StreamBytes>
PackWith(const std::array<uint8_t, N> &table, const PackLayout &layout) {
  PackedTable<PixelBytes, N / PixelBytes, Colours, IndexBits, RunBits, Edge, StreamBytes> packed{};
  const art_packing::Palette<PixelBytes, N> palette = art_packing::PaletteOf<PixelBytes>(table);
  for (std::size_t b = 0; b < PixelBytes * Colours; ++b) packed.bytes[b] = palette.values[b];
  uint8_t *stream = packed.bytes.data() + PixelBytes * Colours;
  const std::size_t longest = std::size_t{1} << layout.runBits;
  std::size_t bit = 0;
  for (std::size_t pixel = 0; pixel < N / PixelBytes;) {
    const std::size_t run = art_packing::RunAt<PixelBytes>(table, pixel, longest, layout.edge);
    const std::size_t at = art_packing::TablePixel(pixel, layout.edge);
    const uint32_t entry = static_cast<uint32_t>(palette.Find(table, at) |
                                                 (run - 1) << layout.indexBits);
    for (std::size_t k = 0; k < layout.indexBits + layout.runBits; ++k, ++bit)
      if (entry >> k & 1) stream[bit / 8] = static_cast<uint8_t>(stream[bit / 8] | 1 << bit % 8);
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
               layout.edge, layout.StreamBytes()>(Table, layout);
};

template <typename Packed>
constexpr void UnpackInto(const Packed &packed, uint8_t *out) {
  ExpandPixels(packed.bytes.data(), Packed::Shape, out);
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
