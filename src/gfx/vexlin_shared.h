// What the drawing back-ends have in common, written once: which tables a
// catch refuses (all three), and the colour and the bands of a border (the
// two that draw). The rectangles and boxes of the two that draw are in
// vexlin_rects.cpp. Everything here is inline, so each back-end compiles it
// as if it were its own code.
#pragma once

#include <cstdint>

namespace vexlin {

constexpr int32_t MaxTextureEdge = 4096;  // larger edges are refused rather than trusted with GL's limits
constexpr int32_t RgbaBytes = 4;

inline bool EdgeUsable(int32_t edge) { return edge > 0 && edge <= MaxTextureEdge; }

// Whether a catch refuses an edge x edge RGBA picture from a table of
// `bytes`: no table, an unusable edge, or too few bytes for the edge.
inline bool PictureRefused(const uint8_t *pixels, int32_t bytes, int32_t edge) {
  return pixels == nullptr || !EdgeUsable(edge) || int64_t{RgbaBytes} * edge * edge > bytes;
}

// Where letter index of a one-byte-a-pixel font of `bytes` starts (letter
// k is the edge * edge bytes from edge * edge * k), or -1 when a catch
// refuses it: no table, an unusable edge, a negative index, or a letter
// past the end.
inline int64_t LetterStart(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index) {
  if (bitmap == nullptr || !EdgeUsable(edge) || index < 0) return -1;
  const int64_t letterBytes = int64_t{edge} * edge;
  const int64_t start = letterBytes * index;
  return start + letterBytes > bytes ? -1 : start;
}

struct Colour {
  float r, g, b, a;
};

// VXShadowBorder2D draws four bands of the line width centred on the
// rectangle's outermost pixels: light along the top and left, then dark
// along the bottom and right, so the dark side owns the top-right and
// bottom-left corners. BorderEdges gives the outermost pixel centres (left,
// top, right, bottom); band k (top, left, bottom, right) runs between two
// of them across and two along, and BorderBand gives its corners x0, y0,
// x1, y1, and BorderBandShade its colour: 0 light (bands 0 and 1), 1 dark
// (bands 2 and 3).
constexpr int32_t BorderBandCount = 4;
inline void BorderEdges(int32_t x, int32_t y, int32_t w, int32_t h, float *edges) {
  edges[0] = static_cast<float>(x) + 0.5f;
  edges[1] = static_cast<float>(y) + 0.5f;
  edges[2] = static_cast<float>(x + w) - 0.5f;
  edges[3] = static_cast<float>(y + h) - 0.5f;
}
inline void BorderBand(const float *edges, float lineWidth, int32_t k, float *box) {
  static const uint8_t bands[BorderBandCount][4] = {{0, 1, 2, 1}, {0, 1, 0, 3}, {0, 3, 2, 3}, {2, 1, 2, 3}};
  const float half = lineWidth * 0.5f;
  for (int32_t i = 0; i < 4; ++i) box[i] = i < 2 ? edges[bands[k][i]] - half : edges[bands[k][i]] + half;
}
inline int32_t BorderBandShade(int32_t k) { return k / 2; }

}  // namespace vexlin
