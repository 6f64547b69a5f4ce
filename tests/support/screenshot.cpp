#include "screenshot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "process.h"

namespace {

constexpr int GrabTimeoutMs = 20000;
constexpr size_t StoredBlockMax = 65535;  // the most one stored deflate block holds
constexpr uint32_t AdlerModulus = 65521;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void PutBigEndian(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void PutLittleEndian16(std::string &out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>((value >> 8) & 0xff));
}

const uint8_t *Bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

void PutChunk(std::string &png, const char *type, const std::string &data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  PutBigEndian(png, Crc32(Bytes(typed), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string &raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  do {
    const size_t size = std::min(StoredBlockMax, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);
    PutLittleEndian16(out, static_cast<uint32_t>(size));
    PutLittleEndian16(out, static_cast<uint32_t>(~size & 0xffff));
    out.append(raw, at, size);
    at += size;
  } while (at < raw.size());
  PutBigEndian(out, Adler32(Bytes(raw), raw.size()));
  return out;
}

// Header fields of a PPM: whitespace and '#' comments between numbers.
bool ReadHeaderNumber(const std::string &bytes, size_t &at, long &value) {
  while (at < bytes.size()) {
    if (bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
      ++at;
    } else {
      break;
    }
  }
  const size_t start = at;
  value = 0;
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 1000000)
    value = value * 10 + (bytes[at++] - '0');
  return at > start;
}

bool Refuse(std::string *error, const std::string &why) {
  if (error != nullptr) *error = why;
  return false;
}

bool GrabWith(const std::string &display, const std::string &which, Image &image,
              std::string *error) {
  const ProcessResult result =
      RunProcess({"import", "-silent", "-window", which, "-depth", "8", "ppm:-"},
                 {"DISPLAY=" + display}, GrabTimeoutMs);
  if (!result.started) return Refuse(error, result.error + " (ImageMagick's import)");
  if (result.exitCode != 0)
    return Refuse(error, "import failed (exit " + std::to_string(result.exitCode) + "): " + result.err);
  return ParsePpm(result.out, image, error);
}

}  // namespace

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool operator!=(Rgb a, Rgb b) { return !(a == b); }

std::ostream &operator<<(std::ostream &out, Rgb colour) {
  return out << '(' << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << ')';
}

int ColourDistance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb RgbFromUnit(float r, float g, float b) {
  auto sample = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {sample(r), sample(g), sample(b)};
}

Rgb Image::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void Image::SetPixel(int32_t x, int32_t y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
  rgb[at] = colour.r;
  rgb[at + 1] = colour.g;
  rgb[at + 2] = colour.b;
}

Image MakeImage(int32_t width, int32_t height, Rgb fill) {
  Image image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.rgb.resize(3 * static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (size_t at = 0; at < image.rgb.size(); at += 3) {
    image.rgb[at] = fill.r;
    image.rgb[at + 1] = fill.g;
    image.rgb[at + 2] = fill.b;
  }
  return image;
}

Image CropImage(const Image &image, int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t left = std::clamp(x, 0, image.width), top = std::clamp(y, 0, image.height);
  const int32_t right = std::clamp(x + width, left, image.width);
  const int32_t bottom = std::clamp(y + height, top, image.height);
  Image part = MakeImage(right - left, bottom - top);
  for (int32_t row = 0; row < part.height; ++row)
    for (int32_t column = 0; column < part.width; ++column)
      part.SetPixel(column, row, image.Pixel(left + column, top + row));
  return part;
}

bool ParsePpm(const std::string &bytes, Image &image, std::string *error) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
    return Refuse(error, "not a binary PPM (no P6)");
  size_t at = 2;
  long width = 0, height = 0, maxValue = 0;
  if (!ReadHeaderNumber(bytes, at, width) || !ReadHeaderNumber(bytes, at, height) ||
      !ReadHeaderNumber(bytes, at, maxValue))
    return Refuse(error, "PPM header incomplete");
  if (width <= 0 || height <= 0 || maxValue <= 0 || maxValue > 65535)
    return Refuse(error, "PPM header out of range");
  if (at >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[at])))
    return Refuse(error, "PPM header not ended by whitespace");
  ++at;
  const size_t sampleBytes = maxValue > 255 ? 2 : 1;
  const size_t samples = 3 * static_cast<size_t>(width) * static_cast<size_t>(height);
  if (bytes.size() - at < samples * sampleBytes) return Refuse(error, "PPM pixel data cut short");
  image = MakeImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (size_t k = 0; k < samples; ++k) {
    const long value = static_cast<uint8_t>(bytes[at + k * sampleBytes]);
    // 8-bit samples scale to 255; of 16-bit ones the high byte is kept.
    image.rgb[k] = sampleBytes == 2 ? static_cast<uint8_t>(value)
                                    : static_cast<uint8_t>((value * 255 + maxValue / 2) / maxValue);
  }
  return true;
}

bool GrabScreen(const std::string &display, Image &image, std::string *error) {
  return GrabWith(display, "root", image, error);
}

bool GrabWindow(const std::string &display, XWindowId window, Image &image, std::string *error) {
  return GrabWith(display, std::to_string(window), image, error);
}

std::string EncodePng(const Image &image) {
  std::string raw;
  const size_t rowBytes = 3 * static_cast<size_t>(image.width);
  raw.reserve((rowBytes + 1) * static_cast<size_t>(image.height));
  for (int32_t row = 0; row < image.height; ++row) {
    raw.push_back('\0');  // filter: none
    raw.append(reinterpret_cast<const char *>(image.rgb.data()) + rowBytes * static_cast<size_t>(row),
               rowBytes);
  }
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(image.width));
  PutBigEndian(header, static_cast<uint32_t>(image.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", std::string());
  return png;
}

bool WritePng(const std::string &path, const Image &image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string png = EncodePng(image);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = crc ^ 0xffffffffu;
  for (size_t k = 0; k < size; ++k) c = table[(c ^ data[k]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

uint32_t Adler32(const uint8_t *data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t k = 0; k < size; ++k) {
    a = (a + data[k]) % AdlerModulus;
    b = (b + a) % AdlerModulus;
  }
  return (b << 16) | a;
}
