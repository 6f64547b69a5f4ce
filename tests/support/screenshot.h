// Screenshots of an X display: grab (ImageMagick's import), parse binary
// PPM, write PNG (with the tools' PNG writer). The helpers that drive
// windows with xdotool are in x_window.h, included here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "png_writer.h"
#include "x_window.h"

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
bool operator==(Rgb a, Rgb b);
bool operator!=(Rgb a, Rgb b);
std::ostream &operator<<(std::ostream &out, Rgb colour);  // "(r, g, b)"
// Largest difference of one channel: 0 for equal colours.
int ColourDistance(Rgb a, Rgb b);
// A colour of 0..1 components as 8-bit samples, rounded.
Rgb RgbFromUnit(float r, float g, float b);

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel

  // Black outside the picture.
  Rgb Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, Rgb colour);  // ignored outside
};

Image MakeImage(int32_t width, int32_t height, Rgb fill = {});
// The part of image inside the rectangle (clipped to the picture).
Image CropImage(const Image &image, int32_t x, int32_t y, int32_t width, int32_t height);

// Binary PPM ("P6", comments allowed, samples of 8 or 16 bits; 16-bit ones
// keep their high byte). False with *error set for anything else.
bool ParsePpm(const std::string &bytes, Image &image, std::string *error = nullptr);
// `import -silent -window root -depth 8 ppm:-` with DISPLAY=display.
bool GrabScreen(const std::string &display, Image &image, std::string *error = nullptr);
// The same for one window (its contents only).
bool GrabWindow(const std::string &display, XWindowId window, Image &image,
                std::string *error = nullptr);

// 8-bit RGB PNG of image.
std::string EncodePng(const Image &image);
bool WritePng(const std::string &path, const Image &image);

