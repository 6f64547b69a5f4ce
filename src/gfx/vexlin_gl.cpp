// Vexlin over OpenGL 1.x immediate mode. The window and its context belong
// to whoever opened them (SDL in the game); this layer only draws into the
// current context.
//
// The plotter transform is GL's modelview matrix. Filled shapes (rainbow,
// rectangles, boxes, bars, borders) are screen furniture and ignore it;
// points, sprites and textures go through it.
#include "gfx/vexlin.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace {

constexpr double UnitWidth = 800.0;
constexpr double UnitHeight = 600.0;
// Larger edges are refused rather than trusted with GL's limits.
constexpr int32_t MaxTextureEdge = 4096;
constexpr int32_t RgbaBytes = 4;

struct Colour {
  float r, g, b, a;
};

// VXInit runs before any window exists, so it only keeps the size.
int32_t ViewportWidth = 800;
int32_t ViewportHeight = 600;
Colour DrawingColour{1.0f, 1.0f, 1.0f, 1.0f};
float PointSize = 1.0f;
float LineWidth = 1.0f;
GLfloat SavedPlotter[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void FlatQuad(float x0, float y0, float x1, float y1) {
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
}

// Screen units, whatever the plotter holds; the one push is undone before
// returning, so the stack never grows.
void FilledRect(float x0, float y0, float x1, float y1, Colour c) {
  glPushMatrix();
  glLoadIdentity();
  glColor4f(c.r, c.g, c.b, c.a);
  glBegin(GL_QUADS);
  FlatQuad(x0, y0, x1, y1);
  glEnd();
  glPopMatrix();
}

bool EdgeUsable(int32_t edge) { return edge > 0 && edge <= MaxTextureEdge; }

// Column c, row r of an edge x edge table lies at edge * c + r.
size_t ColumnMajor(int32_t edge, int32_t c, int32_t r) {
  return static_cast<size_t>(edge) * static_cast<size_t>(c) + static_cast<size_t>(r);
}
size_t RowMajor(int32_t edge, int32_t c, int32_t r) { return ColumnMajor(edge, r, c); }

// Uploads row-major RGBA, row 0 at texture coordinate t = 0 (the top).
int32_t UploadTexture(const std::vector<uint8_t> &rows, int32_t edge) {
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, name);
  // Pixel art stays crisp when scaled, and no border colour bleeds in.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return static_cast<int32_t>(name);
}

bool KnownTexture(int32_t texture) {
  return texture > 0 && glIsTexture(static_cast<GLuint>(texture)) == GL_TRUE;
}

// A textured quad under the current modelview, always blended; the caller's
// blend switch is put back afterwards.
void TexturedQuad(int32_t texture, float x0, float y0, float x1, float y1, Colour tint) {
  const GLboolean blendWasOn = glIsEnabled(GL_BLEND);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(tint.r, tint.g, tint.b, tint.a);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(x0, y0);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(x1, y0);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(x1, y1);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(x0, y1);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  if (!blendWasOn) glDisable(GL_BLEND);
}

}  // namespace

void VXInit(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  ViewportWidth = width;
  ViewportHeight = height;
}

void VXScreenMode2D() {
  glViewport(0, 0, ViewportWidth, ViewportHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top edge at y = 0: y grows down, and glRotatef's positive turn shows clockwise.
  glOrtho(0.0, UnitWidth, UnitHeight, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void VXCls() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void VXFlush() { glFlush(); }

void VXPlotterReset() { glLoadIdentity(); }

void VXPlotterMove(float x, float y, float z) { glTranslatef(x, y, z); }

void VXPlotterRotateZ(float angle) { glRotatef(angle, 0.0f, 0.0f, 1.0f); }

void VXPlotterSave() { glGetFloatv(GL_MODELVIEW_MATRIX, SavedPlotter); }

// Without a save first this is a reset.
void VXPlotterLoad() { glLoadMatrixf(SavedPlotter); }

void VXDrawingRGB(float r, float g, float b, float a) { DrawingColour = {r, g, b, a}; }

void VXPlotSize(float size) { PointSize = size; }

// Colour and size are set at every point: sprites and shapes in between
// change GL's current colour.
void VXPlot2D(int32_t x, int32_t y) {
  glPointSize(PointSize);
  glColor4f(DrawingColour.r, DrawingColour.g, DrawingColour.b, DrawingColour.a);
  glBegin(GL_POINTS);
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
  glEnd();
}

void VXLineSize(float width) { LineWidth = width; }

void VXAlphaMaskBlendOn() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void VXAlphaMaskBlendOff() { glDisable(GL_BLEND); }

// Colour 1 along the top edge, colour 2 along the bottom, opaque.
void VXRainbow(int32_t x, int32_t y, int32_t w, int32_t h,
               float r1, float g1, float b1, float r2, float g2, float b2) {
  const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const float x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor4f(r1, g1, b1, 1.0f);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glColor4f(r2, g2, b2, 1.0f);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
  glPopMatrix();
}

// Rectangles blend only while VXAlphaMaskBlendOn holds, like boxes.
void VXRect2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  FilledRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
             static_cast<float>(y + h), {r, g, b, a});
}

void VXBox2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  FilledRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
             static_cast<float>(y + h), {r, g, b, a});
}

// The corners may come in any order (culling is off, so either winding
// fills); the far corner's row and column stay outside, as with a box of
// size x2 - x1 by y2 - y1.
void VXBar2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float r, float g, float b, float a) {
  FilledRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
             static_cast<float>(y2), {r, g, b, a});
}

// Four bands of the line width centred on the rectangle's outermost pixels:
// light along the top and left, then dark along the bottom and right, so the
// dark side owns the top-right and bottom-left corners.
void VXShadowBorder2D(int32_t x, int32_t y, int32_t w, int32_t h,
                      float r1, float g1, float b1, float r2, float g2, float b2, float a) {
  const float half = LineWidth * 0.5f;
  const float left = static_cast<float>(x) + 0.5f, right = static_cast<float>(x + w) - 0.5f;
  const float top = static_cast<float>(y) + 0.5f, bottom = static_cast<float>(y + h) - 0.5f;
  const Colour light{r1, g1, b1, a}, dark{r2, g2, b2, a};
  FilledRect(left - half, top - half, right + half, top + half, light);
  FilledRect(left - half, top - half, left + half, bottom + half, light);
  FilledRect(left - half, bottom - half, right + half, bottom + half, dark);
  FilledRect(right - half, top - half, right + half, bottom + half, dark);
}

// The trailing wrap arguments are taken for the call's shape only: every
// texture clamps to its edge.
int32_t VXCatchAlphaTexture(const uint8_t *pixels, int32_t bytes, int32_t edge,
                            int32_t /*wrapS*/, int32_t /*wrapT*/) {
  if (pixels == nullptr || !EdgeUsable(edge)) return 0;
  const int64_t needed = int64_t{RgbaBytes} * edge * edge;
  if (needed > bytes) return 0;
  // GL reads row by row; the table runs column by column.
  std::vector<uint8_t> rows(static_cast<size_t>(needed));
  for (int32_t c = 0; c < edge; ++c)
    for (int32_t r = 0; r < edge; ++r)
      for (int32_t k = 0; k < RgbaBytes; ++k)
        rows[RgbaBytes * RowMajor(edge, c, r) + k] = pixels[RgbaBytes * ColumnMajor(edge, c, r) + k];
  return UploadTexture(rows, edge);
}

// A set pixel becomes opaque white, so the tint of VXDrawTexture colours it.
int32_t VXCatch1BPLFontLetter(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index) {
  if (bitmap == nullptr || !EdgeUsable(edge) || index < 0) return 0;
  const int64_t letterBytes = int64_t{edge} * edge;
  const int64_t start = letterBytes * index;
  if (start + letterBytes > bytes) return 0;
  const uint8_t *letter = bitmap + start;
  std::vector<uint8_t> rows(static_cast<size_t>(letterBytes) * RgbaBytes);
  for (int32_t c = 0; c < edge; ++c)
    for (int32_t r = 0; r < edge; ++r) {
      uint8_t *texel = &rows[RgbaBytes * RowMajor(edge, c, r)];
      texel[0] = texel[1] = texel[2] = 255;
      texel[3] = letter[ColumnMajor(edge, c, r)] != 0 ? 255 : 0;
    }
  return UploadTexture(rows, edge);
}

void VXDrawSprite(int32_t texture, float x, float y, float angle, float w, float h, float alpha) {
  if (!KnownTexture(texture)) return;
  glPushMatrix();
  glTranslatef(x, y, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  TexturedQuad(texture, -w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, {1.0f, 1.0f, 1.0f, alpha});
  glPopMatrix();
}

void VXDrawTexture(int32_t texture, float x, float y, float w, float h,
                   float r, float g, float b, float a) {
  if (!KnownTexture(texture)) return;
  TexturedQuad(texture, x, y, x + w, y + h, {r, g, b, a});
}
