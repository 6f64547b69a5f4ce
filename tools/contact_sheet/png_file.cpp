/*
 * Builds a complete PNG in memory and writes it to disk in one go. WritePng checks the pixel
 * count, puts a filter byte before each row, wraps the rows in a zlib stream and adds the
 * signature and the chunks IHDR, IDAT and IEND, in the order the format demands. Two checksums are
 * involved: Adler-32 closes the zlib stream over the raw rows, and a CRC closes each chunk. The
 * CRC table is computed at compile time and never changes.
 */
#include "png_file.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // The polynomial is in its bit-reversed form, so bits leave at the low end; Crc32 has to shift
    // right to match.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

uint32_t Crc32(const std::vector<uint8_t> &bytes, size_t from) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Both sums are reduced at each step, so they stay below 65521 and b fits the upper 16 bits. Empty
// input gives 1.
uint32_t Adler32(const std::vector<uint8_t> &bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : bytes) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::vector<uint8_t> &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t> &file, const char *type, const std::vector<uint8_t> &data) {
  // The length counts the data alone, while the CRC below also covers the four type letters. IEND
  // therefore has length 0 but still a CRC over its name.
  PutBigEndian(file, static_cast<uint32_t>(data.size()));
  const size_t typeAt = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  std::vector<uint8_t> covered(file.begin() + static_cast<long>(typeAt), file.end());
  PutBigEndian(file, Crc32(covered, 0));
}

// zlib stream of stored blocks: no compression, at most 65535 bytes a block.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t> &raw) {
  constexpr size_t BlockLimit = 65535;
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  // The body runs at least once, so empty input still yields a final block. 70000 bytes become
  // blocks of 65535 and 4465, and only the second carries the last-block flag.
  do {
    const size_t n = raw.size() - at < BlockLimit ? raw.size() - at : BlockLimit;
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The format repeats the length with its bits inverted, low byte first like the length itself.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  PutBigEndian(z, Adler32(raw));
  return z;
}

}  // namespace

bool WritePng(const std::string &path, int32_t width, int32_t height,
              const std::vector<uint8_t> &rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
    return false;
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace

  // Every row starts with filter type 0 (none).
  const size_t stride = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * height);
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<long>(y * stride),
               rgb.begin() + static_cast<long>((y + 1) * stride));
  }

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(raw));
  PutChunk(file, "IEND", {});

  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose flushes what is still buffered, so its result counts too; it runs even after a short
  // write.
  return std::fclose(f) == 0 && written;
}
