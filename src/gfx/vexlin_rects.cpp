// The rectangles and boxes of the back-ends that draw (vexlin_gl.cpp and
// vexlin_webgl.cpp): both are the bar from (x, y) to (x + w, y + h), and
// blend only while VXAlphaMaskBlendOn holds. Linked with either of them;
// the recording layer keeps its own, which log the calls by their names.
#include "gfx/vexlin.h"

void VXRect2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  VXBar2d(x, y, x + w, y + h, r, g, b, a);
}

void VXBox2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  VXBar2d(x, y, x + w, y + h, r, g, b, a);
}
