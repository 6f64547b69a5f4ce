// Reading the game's text back from a screenshot: letters of 16 x 16 land
// pixel for pixel on the font cells, every set pixel white and every clear
// one not.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/font.h"
#include "screenshot.h"

constexpr int32_t ScreenFontEdge = 16;

inline bool IsWhite(Rgb colour) { return colour.r > 240 && colour.g > 240 && colour.b > 240; }

// Pixels that disagree with `text` drawn by DrawText at (x, y) in 16 x 16
// letters, at the places DrawText gives them.
inline int32_t TextMismatches(const Image &image, const std::string &text, int32_t x, int32_t y) {
  int32_t wrong = 0;
  for (size_t i = 0; i < text.size(); i++) {
    const int32_t letter = static_cast<unsigned char>(text[i]) - 32;
    const int32_t left = x + static_cast<int32_t>(i + 1) * ScreenFontEdge + 1;
    for (int32_t c = 0; c < ScreenFontEdge; c++) {
      for (int32_t r = 0; r < ScreenFontEdge; r++) {
        const bool set = FontPixels[256 * letter + 16 * c + r] == 1;
        wrong += set != IsWhite(image.Pixel(left + c, y + r));
      }
    }
  }
  return wrong;
}
