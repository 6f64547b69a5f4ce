// The bitmap font and the one routine that draws text with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/font_layout.h"

// One byte a pixel, 0 clear or 1 set; letter k is the 256 bytes from
// 256 * k, column by column: byte 16 * c + r is column c, row r.
extern const std::array<uint8_t, FontPixelBytes> FontPixels;

// Catches the 60 letters into FontLetters[32..91]; needs the display open.
void SetUpFontLetters();

// Draws text letter by letter, each w x h: letter i (from 1) has its top-left
// corner at (x + i * w + 1, y). A code without a letter draws handle 0 and
// still advances w.
// Room for any label of DrawText's callers and a 32-bit number after it.
constexpr size_t NumberTextRoom = 48;

// The label followed by the value in decimal, a minus sign first when it is
// negative, written into out (cut at NumberTextRoom characters): the text
// to draw, without building a string on the heap.
std::string_view LabelAndNumber(char (&out)[NumberTextRoom], const char *label, int32_t value);

void DrawText(std::string_view text, int32_t x, int32_t y, int32_t w, int32_t h,
              float r, float g, float b, float a);
