/*
 * Packs bytes into a zlib stream made of one block with the fixed Huffman codes. At each position
 * ZlibCompress looks up earlier places with the same three-byte hash, takes the longest repeat it
 * finds there and writes it through Match, or else writes the byte through Symbol. Both go through
 * a BitWriter, which must be finished before its bytes are used.
 */
#include "deflate.h"

#include <algorithm>

#include "png_writer.h"

namespace {

constexpr int32_t MinMatch = 3, MaxMatch = 258, Window = 32768, MaxChain = 512;

constexpr int32_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int32_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int32_t DistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int32_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate packs bits from the least significant end of each byte; Huffman
// codes go in from their most significant bit.
struct BitWriter {
  std::string bytes;
  uint32_t pending = 0;
  int32_t count = 0;
  void Bits(uint32_t value, int32_t width) {
    // Fewer than 8 bits are ever left waiting, so the widths used here fit in 32 bits. The value
    // must have no bits set above its width.
    pending |= value << count;
    count += width;
    while (count >= 8) {
      bytes.push_back(static_cast<char>(pending & 0xff));
      pending >>= 8;
      count -= 8;
    }
  }
  void Code(uint32_t code, int32_t width) {
    // Bits sends the lowest bit first, so the code is mirrored: 00110000 goes in as 00001100.
    uint32_t reversed = 0;
    for (int32_t i = 0; i < width; i++) reversed |= ((code >> i) & 1) << (width - 1 - i);
    Bits(reversed, width);
  }
  void Finish() {
    if (count > 0) bytes.push_back(static_cast<char>(pending & 0xff));
    pending = 0;
    count = 0;
  }
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void Symbol(BitWriter &out, int32_t symbol) {
  if (symbol < 144) out.Code(0x30 + symbol, 8);
  else if (symbol < 256) out.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) out.Code(symbol - 256, 7);
  else out.Code(0xc0 + symbol - 280, 8);
}

void Match(BitWriter &out, int32_t length, int32_t distance) {
  // Finds the last base not above the length: 20 gives base 19, symbol 269, and 1 in two extra
  // bits. Distance 100 likewise gives code 13, base 97, and 3 in five bits.
  int32_t l = 28;
  while (LengthBase[l] > length) l--;
  Symbol(out, 257 + l);
  out.Bits(static_cast<uint32_t>(length - LengthBase[l]), LengthExtra[l]);
  int32_t d = 29;
  while (DistanceBase[d] > distance) d--;
  out.Code(static_cast<uint32_t>(d), 5);
  out.Bits(static_cast<uint32_t>(distance - DistanceBase[d]), DistanceExtra[d]);
}

// Different triples can share a hash, so the search still compares the bytes.
uint32_t Hash(const uint8_t *at) { return ((at[0] << 10) ^ (at[1] << 5) ^ at[2]) & 0x7fff; }

}  // namespace

std::string ZlibCompress(const std::vector<uint8_t> &data) {
  BitWriter out;
  out.Bits(1, 1);  // the final block
  out.Bits(1, 2);  // fixed codes
  const int32_t size = static_cast<int32_t>(data.size());
  std::vector<int32_t> head(0x8000, -1), previous(data.size(), -1);
  auto insert = [&](int32_t at) {
    if (at + MinMatch > size) return;
    const uint32_t h = Hash(&data[at]);
    // Links to the previous place with this hash, so a chain runs from the nearest place to the
    // farthest and ends at -1.
    previous[at] = head[h];
    head[h] = at;
  };
  for (int32_t at = 0; at < size;) {
    int32_t bestLength = 0, bestDistance = 0;
    if (at + MinMatch <= size) {
      const int32_t longest = std::min(MaxMatch, size - at);
      int32_t chain = MaxChain;
      for (int32_t from = head[Hash(&data[at])]; from >= 0 && at - from <= Window && chain-- > 0; from = previous[from]) {
        // The match may run past at into the bytes it is producing: a run of one value becomes a
        // match at distance 1.
        int32_t length = 0;
        while (length < longest && data[from + length] == data[at + length]) length++;
        // On equal lengths the nearer place stays, as it was met first.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - from;
          if (length == longest) break;
        }
      }
    }
    if (bestLength >= MinMatch) {
      Match(out, bestLength, bestDistance);
      // Places inside the match are entered too, so later repeats can start there.
      for (int32_t i = 0; i < bestLength; i++) insert(at + i);
      at += bestLength;
    } else {
      Symbol(out, data[at]);
      insert(at);
      at++;
    }
  }
  Symbol(out, 256);  // end of block
  out.Finish();
  // Taken over the uncompressed data and stored highest byte first.
  const uint32_t adler = Adler32(data.data(), data.size());
  std::string stream("\x78\x01", 2);  // deflate, 32 KB window, no dictionary
  stream += out.bytes;
  for (int32_t shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>(adler >> shift));
  return stream;
}
