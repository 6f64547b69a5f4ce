/*
 * Encodes RGB or RGBA pixels as a PNG held in a string, and can store that string as a file.
 * EncodePng prefixes the rows with filter bytes, passes them through StoredZlib and has PutChunk
 * frame each part with its length and CRC. An empty string signals refused input, and WritePngFile
 * turns that into false before it touches the path. The two checksum functions have external
 * linkage, so callers can use them on their own.
 */
#include "png_writer.h"

#include <array>
#include <fstream>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

void PutU32(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string &out, const char *type, const std::string &data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // The explicit length of 4 takes just the type letters. The CRC covers type and data together,
  // so they are joined before it is taken.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutU32(out, Crc32(reinterpret_cast<const uint8_t *>(typed.data()), typed.size()));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::string StoredZlib(const std::vector<uint8_t> &raw) {
  std::string out = {0x78, 0x01};
  size_t at = 0;
  // Empty input passes through once and gives a last block of size 0, so the stream is still
  // complete.
  do {
    const size_t size = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + size == raw.size();
    out.push_back(static_cast<char>(last ? 1 : 0));
    // Sizes here go low byte first, unlike the PNG fields written by PutU32.
    out.push_back(static_cast<char>(size & 0xFF));
    out.push_back(static_cast<char>(size >> 8));
    out.push_back(static_cast<char>(~size & 0xFF));
    out.push_back(static_cast<char>((~size >> 8) & 0xFF));
    out.append(reinterpret_cast<const char *>(raw.data()) + at, size);
    at += size;
  } while (at < raw.size());
  PutU32(out, Adler32(raw.data(), raw.size()));
  return out;
}

}  // namespace

uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc) {
  // Inverting undoes the inversion at the end of an earlier call, so passing its result carries on
  // as if the data were one piece. A crc of 0 gives the usual start of all ones.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < size; i++) c = CrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const uint8_t *data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; i++) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::string EncodePng(int32_t width, int32_t height, int32_t channels, const std::vector<uint8_t> &pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() != static_cast<size_t>(width) * height * channels) {
    return {};
  }
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  // Colour type 6 is RGBA and 2 is RGB. The braces append all five bytes, zeros included, for a
  // header of 13.
  header += {8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};

  // Every row starts with filter type 0 (none).
  const size_t stride = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * height);
  for (int32_t y = 0; y < height; y++) {
    raw.push_back(0);
    // For two RGBA pixels a row the stride is 8, so each row takes 9 bytes in raw.
    raw.insert(raw.end(), pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride);
  }
  // The hex escapes end by themselves, since neither P nor a backslash is a hex digit.
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", "");
  return png;
}

bool WritePngFile(const std::string &path, int32_t width, int32_t height, int32_t channels,
                  const std::vector<uint8_t> &pixels) {
  const std::string png = EncodePng(width, height, channels, pixels);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  // If the file could not be opened the stream is already in a failed state, the write does
  // nothing and this gives false.
  return static_cast<bool>(file);
}
