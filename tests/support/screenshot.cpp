/*
 * Turns the picture of an X display into an Image in memory and hands such images on as PNG. A
 * grab runs ImageMagick's import as a child process, which writes a PPM to its stdout; ParsePpm
 * checks that text and fills the Image. Failures on this path end in Refuse, so a caller gets
 * false and, if it asked for one, a reason. The pixel helpers share one layout: rows from the top,
 * three bytes a pixel.
 */
#include "screenshot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "process.h"

namespace {

constexpr int GrabTimeoutMs = 20000;

// Header fields of a PPM: whitespace and '#' comments between numbers.
bool ReadHeaderNumber(const std::string &bytes, size_t &at, long &value) {
  // A comment is skipped up to its newline, and the newline then goes as ordinary whitespace on
  // the next turn.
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
  // The bound ends the loop once seven significant digits are in, so value stays at or below
  // 9999999 and cannot overflow a long.
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 1000000)
    value = value * 10 + (bytes[at++] - '0');
  return at > start;
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Refuse(std::string *error, const std::string &why) {
  if (error != nullptr) *error = why;
  return false;
}

bool GrabWith(const std::string &display, const std::string &which, Image &image,
              std::string *error) {
  const ProcessResult result =
      RunProcess({"import", "-silent", "-window", which, "-depth", "8", "ppm:-"},
                 {"DISPLAY=" + display}, GrabTimeoutMs);
  // The order matters: exitCode is also -1 for a run that never started or timed out, so these two
  // are told apart first.
  if (!result.started) return Refuse(error, result.error + " (ImageMagick's import)");
  if (result.timedOut)
    return Refuse(error, "import of window " + which + " on " + display + " gave no answer within " +
                             std::to_string(GrabTimeoutMs) + " ms: " + result.err);
  // A child ended by a signal lands here too, with exitCode -1, which is why the message gives
  // both numbers.
  if (result.exitCode != 0)
    return Refuse(error, "import of window " + which + " on " + display + " failed (exit " +
                             std::to_string(result.exitCode) + ", signal " + std::to_string(result.signal) +
                             "): " + result.err);
  return ParsePpm(result.out, image, error);
}

}  // namespace

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool operator!=(Rgb a, Rgb b) { return !(a == b); }

std::ostream &operator<<(std::ostream &out, Rgb colour) {
  // The int conversions make the channels print as numbers; a uint8_t would go out as a character.
  return out << '(' << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << ')';
}

int ColourDistance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb RgbFromUnit(float r, float g, float b) {
  auto sample = [](float v) {
    // Clamping comes first so the cast cannot wrap. For 0.5 the product is 127.5, which lround
    // takes to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {sample(r), sample(g), sample(b)};
}

Rgb Image::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Widened to size_t before multiplying. In a picture 4 wide, pixel (2, 1) starts at 3 * (1 * 4 +
  // 2) = 18.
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
  // The right edge comes from the unclipped x: x = -5 and width = 10 on a picture 100 wide give
  // left 0 and right 5, so 5 columns. Using left as the lower bound keeps the size from going
  // negative.
  const int32_t right = std::clamp(x + width, left, image.width);
  const int32_t bottom = std::clamp(y + height, top, image.height);
  Image part = MakeImage(right - left, bottom - top);
  for (int32_t row = 0; row < part.height; ++row)
    for (int32_t column = 0; column < part.width; ++column)
      part.SetPixel(column, row, image.Pixel(left + column, top + row));
  return part;
}

// The image is assigned only after the checks have passed, so refused input leaves the caller's
// picture as it was.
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
  // Exactly one whitespace byte ends the header. Skipping more could swallow pixel bytes that
  // happen to equal a space or newline.
  ++at;
  const size_t sampleBytes = maxValue > 255 ? 2 : 1;
  const size_t samples = 3 * static_cast<size_t>(width) * static_cast<size_t>(height);
  if (bytes.size() - at < samples * sampleBytes) return Refuse(error, "PPM pixel data cut short");
  image = MakeImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (size_t k = 0; k < samples; ++k) {
    // The cast keeps bytes above 127 from turning negative. Two-byte samples store the high byte
    // first, so this index finds it. With maxValue 100, a sample of 50 becomes (50 * 255 + 50) /
    // 100 = 128.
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
  return EncodePng(image.width, image.height, 3, image.rgb);
}

bool WritePng(const std::string &path, const Image &image) {
  return WritePngFile(path, image.width, image.height, 3, image.rgb);
}
