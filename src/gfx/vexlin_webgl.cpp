// Vexlin over WebGL 1 (OpenGL ES 2), for the browser build. The canvas and
// its context belong to whoever made them (the browser's platform layer);
// this layer only draws into the current context. It keeps a copy of every
// atlas page's texels, so that after the context was lost and given back
// VXRenew makes everything again: the pages from their copies, the shaders
// and buffers at the next draw.
//
// Every shape, point, sprite and letter becomes a quad in one vertex
// buffer, drawn with one shader and blending always on: a shape that the
// caller's switch leaves unblended is given alpha 1, which blends to
// exactly its own colour, and an untextured quad samples a white texel, so
// a whole frame is one draw call. The batch is drawn when it is full, when
// its texture page changes, at a clear, at VXFlush, and when the program
// shows the frame (the flip calls VXFlush in the browser).
//
// Pictures and letters are kept in 2-D atlas pages, each framed by a copy
// of its edge texels. The quad carries the picture's s and t (0..1) and its
// place in the page; the fragment shader takes the nearest texel of the
// picture as a flat texture of its own would (clamped at the edges) and
// samples that texel's centre, so atlas neighbours never bleed in.
//
// The plotter transform is kept here as a 2-D affine matrix plus the depth
// of its origin, composed the way GL composes translations and turns about
// z; quads are transformed on the CPU.
#include "gfx/vexlin.h"
#include "gfx/vexlin_shared.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

using vexlin::Colour;
using vexlin::RgbaBytes;

constexpr float UnitHeight = 600.0f;
// Pictures with their frame up to this size share pages of this size; the
// white texel sits in a page's bottom-right corner, outside every shelf.
constexpr int32_t PageSize = 256;
constexpr int32_t QuadsPerBatch = 2048;
constexpr int32_t FloatsPerVertex = 11;  // x y, s t, r g b a, page x y, edge
constexpr int32_t VerticesPerQuad = 4;

// x' = a x + c y + e, y' = b x + d y + f; z is the depth of the origin.
struct Plotter {
  float a, b, c, d, e, f, z;
};
constexpr Plotter Identity{1, 0, 0, 1, 0, 0, 0};

int32_t ViewportWidth = 800;
int32_t ViewportHeight = 600;
Colour DrawingColour{1.0f, 1.0f, 1.0f, 1.0f};
float PointSize = 1.0f;
float LineWidth = 1.0f;
Plotter Current = Identity;
Plotter Saved = Identity;
bool BlendSwitch = false;

// An atlas page: a texture, its size, and the shelf being filled; and a
// copy of its texels, from which a lost context gets it back.
struct Page {
  GLuint name;
  int32_t width, height;
  int32_t shelfX, shelfY, shelfHeight;
  uint8_t *texels;  // RGBA, row by row
};

// What a handle draws: handle h is Caught[h - 1].
struct Picture {
  int32_t page;
  float x, y, edge;  // the picture's first texel in the page, its edge
  bool clear;        // every pixel clear: not drawn at all
};

Picture *Caught = nullptr;
size_t CaughtCount = 0, CaughtRoom = 0;
Page *Pages = nullptr;
size_t PageCount = 0, PageRoom = 0;

template <typename T>
bool Append(T *&items, size_t &count, size_t &room, const T &item) {
  if (count == room) {
    const size_t grown = room == 0 ? 16 : room * 2;
    void *moved = std::realloc(items, grown * sizeof(T));
    if (moved == nullptr) return false;
    items = static_cast<T *>(moved);
    room = grown;
  }
  items[count++] = item;
  return true;
}

// --- The GL objects, made at the first draw or catch -----------------------

GLuint Program = 0;
GLuint VertexBuffer = 0;
GLuint IndexBuffer = 0;
GLint PageSizeUniform = -1;
bool Ready = false;

float Batch[QuadsPerBatch * VerticesPerQuad * FloatsPerVertex];
int32_t BatchQuads = 0;
int32_t BatchPage = -1;
int32_t BoundPage = -1;

const char VertexShader[] =
    "attribute vec2 position;\n"
    "attribute vec2 st;\n"
    "attribute vec4 colour;\n"
    "attribute vec3 place;\n"
    "varying vec2 vSt;\n"
    "varying vec4 vColour;\n"
    "varying vec3 vPlace;\n"
    "void main() {\n"
    // The units onto clip space, y down: as the GL layer's projection.
    "  gl_Position = vec4(position.x * 0.0025 - 1.0, position.y * -0.0033333334 + 1.0, 0.0, 1.0);\n"
    "  vSt = st;\n"
    // Colours clamped before they are interpolated or tint a texel, as GL's
    // fixed pipeline clamps them.
    "  vColour = clamp(colour, 0.0, 1.0);\n"
    "  vPlace = place;\n"
    "}\n";

const char FragmentShader[] =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform vec2 pageSize;\n"
    "uniform sampler2D atlas;\n"
    "varying vec2 vSt;\n"
    "varying vec4 vColour;\n"
    "varying vec3 vPlace;\n"
    "void main() {\n"
    // Nearest texel of the picture alone, clamped to its edges. A fragment
    // centre on a texel boundary takes the texel to its right and the one
    // above it, as the desktop renderer's interpolation comes out there.
    "  vec2 texel = clamp(floor(vSt * vPlace.z + vec2(0.001, -0.001)), 0.0, vPlace.z - 1.0);\n"
    "  gl_FragColor = texture2D(atlas, (vPlace.xy + texel + 0.5) / pageSize) * vColour;\n"
    "}\n";

GLuint Compile(GLenum type, const char *source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void SetUpGl() {
  if (Ready) return;
  Ready = true;
  Program = glCreateProgram();
  glAttachShader(Program, Compile(GL_VERTEX_SHADER, VertexShader));
  glAttachShader(Program, Compile(GL_FRAGMENT_SHADER, FragmentShader));
  static const char *const attributes[] = {"position", "st", "colour", "place"};
  for (GLuint i = 0; i < 4; ++i) glBindAttribLocation(Program, i, attributes[i]);
  glLinkProgram(Program);
  glUseProgram(Program);
  PageSizeUniform = glGetUniformLocation(Program, "pageSize");
  glUniform1i(glGetUniformLocation(Program, "atlas"), 0);
  // Every quad's two triangles, corners in the order top-left, top-right,
  // bottom-right, bottom-left.
  static uint16_t indices[QuadsPerBatch * 6];
  for (int32_t q = 0; q < QuadsPerBatch; ++q) {
    static const uint8_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (int32_t k = 0; k < 6; ++k) indices[6 * q + k] = static_cast<uint16_t>(4 * q + corners[k]);
  }
  glGenBuffers(1, &IndexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  glGenBuffers(1, &VertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof Batch, nullptr, GL_DYNAMIC_DRAW);
  static const uint8_t sizes[4] = {2, 2, 4, 3};
  size_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, FloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void *>(offset));
    offset += sizes[i] * sizeof(float);
  }
}

// The batch onto the screen.
void DrawBatch() {
  if (BatchQuads == 0) return;
  const Page &page = Pages[BatchPage];
  if (BoundPage != BatchPage) {
    glBindTexture(GL_TEXTURE_2D, page.name);
    glUniform2f(PageSizeUniform, static_cast<float>(page.width), static_cast<float>(page.height));
    BoundPage = BatchPage;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, BatchQuads * VerticesPerQuad * FloatsPerVertex * sizeof(float), Batch);
  glDrawElements(GL_TRIANGLES, BatchQuads * 6, GL_UNSIGNED_SHORT, nullptr);
  BatchQuads = 0;
}

// --- Atlas pages -----------------------------------------------------------

void SetSampling() {
  static const uint16_t parameters[4][2] = {{GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                            {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                            {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                            {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};
  for (const auto &p : parameters) glTexParameteri(GL_TEXTURE_2D, p[0], p[1]);
}

// The next batch binds its page again, with the page's size.
void BindForUpload(int32_t page) {
  glBindTexture(GL_TEXTURE_2D, Pages[page].name);
  BoundPage = -1;
}

// The page's texture made from its copy. WebGL refuses a texture only
// while the context is lost; the page is made when it comes back.
void UploadPage(int32_t page) {
  Page &p = Pages[page];
  p.name = 0;
  glGenTextures(1, &p.name);
  BindForUpload(page);
  SetSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.texels);
}

// A new page, its white texel in the bottom-right corner; -1 if none.
int32_t NewPage(int32_t width, int32_t height) {
  const size_t bytes = static_cast<size_t>(RgbaBytes) * width * height;
  uint8_t *texels = static_cast<uint8_t *>(std::calloc(bytes, 1));
  if (texels == nullptr) return -1;
  std::memset(texels + bytes - RgbaBytes, 255, RgbaBytes);
  if (!Append(Pages, PageCount, PageRoom, Page{0, width, height, 0, 0, 0, texels})) {
    std::free(texels);
    return -1;
  }
  const int32_t page = static_cast<int32_t>(PageCount - 1);
  UploadPage(page);
  return page;
}

// Room for a framed block of `size` texels in a shared page (a page of its
// own when it is larger than a shared one can hold): the page, and the
// block's top-left corner.
bool PlaceBlock(int32_t size, int32_t &page, int32_t &x, int32_t &y) {
  // The last row and column hold the white texel.
  const int32_t room = PageSize - 1;
  if (size > room) {
    page = NewPage(size + 1, size + 1);
    x = y = 0;
    return page >= 0;
  }
  for (size_t i = 0; i < PageCount; ++i) {
    Page &p = Pages[i];
    if (p.width != PageSize || p.height != PageSize) continue;
    if (p.shelfX + size > room) {
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + size > room) continue;
    page = static_cast<int32_t>(i);
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += size;
    if (size > p.shelfHeight) p.shelfHeight = size;
    return true;
  }
  page = NewPage(PageSize, PageSize);
  if (page < 0) return false;
  return PlaceBlock(size, page, x, y);
}

int32_t NewHandle(const Picture &picture) {
  if (!Append(Caught, CaughtCount, CaughtRoom, picture)) return 0;
  return static_cast<int32_t>(CaughtCount);
}

// The tables run column by column; the page row by row. A letter has a
// byte a pixel and becomes white with alpha 255 or 0; a picture has RGBA
// pixels. The block is the picture framed by a copy of its edge texels.
int32_t CatchColumns(const uint8_t *source, int32_t edge, bool letter) {
  const int32_t size = edge + 2;
  uint8_t *block = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(RgbaBytes) * size * size));
  if (block == nullptr) return 0;
  const int32_t sourcePixelBytes = letter ? 1 : RgbaBytes;
  bool clear = true;
  for (int32_t row = 0; row < size; ++row)
    for (int32_t column = 0; column < size; ++column) {
      const int32_t c = column == 0 ? 0 : column > edge ? edge - 1 : column - 1;
      const int32_t r = row == 0 ? 0 : row > edge ? edge - 1 : row - 1;
      const uint8_t *from = source + sourcePixelBytes * (static_cast<size_t>(edge) * c + r);
      uint8_t *texel = block + RgbaBytes * (static_cast<size_t>(size) * row + column);
      for (int32_t k = 0; k < RgbaBytes; ++k) texel[k] = !letter ? from[k] : k < 3 || from[0] != 0 ? 255 : 0;
      clear = clear && texel[RgbaBytes - 1] == 0;
    }
  int32_t handle = 0;
  int32_t page = 0, x = 0, y = 0;
  DrawBatch();
  if (PlaceBlock(size, page, x, y)) {
    BindForUpload(page);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, size, size, GL_RGBA, GL_UNSIGNED_BYTE, block);
    const Page &p = Pages[page];
    for (int32_t row = 0; row < size; ++row)
      std::memcpy(p.texels + RgbaBytes * (static_cast<size_t>(p.width) * (y + row) + x),
                  block + RgbaBytes * static_cast<size_t>(size) * row, static_cast<size_t>(RgbaBytes) * size);
    handle = NewHandle({page, static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(edge), clear});
  }
  std::free(block);
  return handle;
}

const Picture *CaughtPicture(int32_t texture) {
  if (texture <= 0 || static_cast<size_t>(texture) > CaughtCount) return nullptr;
  return &Caught[static_cast<size_t>(texture) - 1];
}

// --- Quads -----------------------------------------------------------------

// Corner k of a quad, in the order top-left, top-right, bottom-right,
// bottom-left, is whether it lies on the far side across and down.
bool FarAcross(int32_t k) { return k == 1 || k == 2; }
bool FarDown(int32_t k) { return k >= 2; }

// One quad of the page's picture (or its white texel): corners in units,
// already transformed, s and t of each corner.
void AddQuad(int32_t page, const float (&corners)[4][2], const Picture *picture, const Colour &top,
             const Colour &bottom) {
  if (page != BatchPage || BatchQuads == QuadsPerBatch) {
    DrawBatch();
    BatchPage = page;
  }
  const Page &p = Pages[page];
  const float place[3] = {picture ? picture->x : static_cast<float>(p.width - 1),
                          picture ? picture->y : static_cast<float>(p.height - 1), picture ? picture->edge : 1.0f};
  float *v = Batch + BatchQuads * VerticesPerQuad * FloatsPerVertex;
  for (int32_t k = 0; k < 4; ++k) {
    const Colour &c = FarDown(k) ? bottom : top;
    const float vertex[FloatsPerVertex] = {corners[k][0], corners[k][1], FarAcross(k) ? 1.0f : 0.0f,
                                           FarDown(k) ? 1.0f : 0.0f, c.r, c.g, c.b, c.a,
                                           place[0], place[1], place[2]};
    std::memcpy(v, vertex, sizeof vertex);
    v += FloatsPerVertex;
  }
  ++BatchQuads;
}

// The page untextured quads sample: the batch's own, so that they never
// end it.
int32_t WhitePage() {
  if (BatchPage >= 0) return BatchPage;
  if (PageCount == 0 && NewPage(PageSize, PageSize) < 0) return -1;
  return 0;
}

// A shape in screen units: box holds x0, y0, x1, y1. Unblended, it is
// opaque: alpha 1 blends to its own colour.
void ShadedRect(const float *box, Colour top, Colour bottom) {
  SetUpGl();
  const int32_t page = WhitePage();
  if (page < 0) return;
  if (!BlendSwitch) top.a = bottom.a = 1.0f;
  float corners[4][2];
  for (int32_t k = 0; k < 4; ++k) {
    corners[k][0] = box[FarAcross(k) ? 2 : 0];
    corners[k][1] = box[FarDown(k) ? 3 : 1];
  }
  AddQuad(page, corners, nullptr, top, bottom);
}

void ShadedBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Colour &top, const Colour &bottom) {
  const float box[4] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                        static_cast<float>(y2)};
  ShadedRect(box, top, bottom);
}

// GL clips what lies beyond the projection's depth range -1..1; all
// drawing through the plotter shares the origin's depth.
bool InDepthRange(const Plotter &m) { return m.z >= -1.0f && m.z <= 1.0f; }

void Apply(const Plotter &m, float x, float y, float *out) {
  out[0] = m.a * x + m.c * y + m.e;
  out[1] = m.b * x + m.d * y + m.f;
}

Plotter Moved(const Plotter &m, float x, float y, float z) {
  Plotter r = m;
  r.e = m.a * x + m.c * y + m.e;
  r.f = m.b * x + m.d * y + m.f;
  r.z = m.z + z;
  return r;
}

// A turn of the later drawing by angle degrees about z: GL's rotation
// matrix, multiplied on the right.
Plotter Turned(const Plotter &m, float angle) {
  const float radians = static_cast<float>(angle * 3.14159265358979323846 / 180.0);
  const float s = std::sin(radians), c = std::cos(radians);
  Plotter r = m;
  r.a = m.a * c + m.c * s;
  r.b = m.b * c + m.d * s;
  r.c = m.c * c - m.a * s;
  r.d = m.d * c - m.b * s;
  return r;
}

// A textured quad through the plotter m, always blended.
void TexturedQuad(const Picture &picture, const Plotter &m, const float *box, const Colour &tint) {
  SetUpGl();
  if (!InDepthRange(m)) return;
  float corners[4][2];
  for (int32_t k = 0; k < 4; ++k) Apply(m, box[FarAcross(k) ? 2 : 0], box[FarDown(k) ? 3 : 1], corners[k]);
  AddQuad(picture.page, corners, &picture, tint, tint);
}

}  // namespace

// A new window brings a new context: nothing caught or made before is in it.
void VXInit(int32_t width, int32_t height) {
  CaughtCount = 0;
  for (size_t i = 0; i < PageCount; ++i) std::free(Pages[i].texels);
  PageCount = 0;
  Ready = false;
  BatchQuads = 0;
  BatchPage = BoundPage = -1;
  BlendSwitch = false;
  Current = Identity;
  if (width <= 0 || height <= 0) return;
  ViewportWidth = width;
  ViewportHeight = height;
}

void VXScreenMode2D() {
  SetUpGl();
  DrawBatch();
  glViewport(0, 0, ViewportWidth, ViewportHeight);
  static const uint16_t off[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DITHER};
  for (const GLenum capability : off) glDisable(capability);
  glEnable(GL_BLEND);
  // Source alpha over the colour; the canvas's own alpha stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glUseProgram(Program);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
  BoundPage = -1;
  Current = Identity;
}

void VXCls() {
  DrawBatch();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VXFlush() {
  DrawBatch();
  glFlush();
}

// The names of the old context mean nothing in the new one. The shaders and
// buffers are made again at the next draw; a batch begun before the loss
// went nowhere and is dropped.
void VXRenew() {
  Ready = false;
  BatchQuads = 0;
  BatchPage = BoundPage = -1;
  for (size_t i = 0; i < PageCount; ++i) UploadPage(static_cast<int32_t>(i));
}

void VXPlotterReset() { Current = Identity; }

void VXPlotterMove(float x, float y, float z) { Current = Moved(Current, x, y, z); }

void VXPlotterRotateZ(float angle) { Current = Turned(Current, angle); }

void VXPlotterSave() { Saved = Current; }

// Without a save first this is a reset.
void VXPlotterLoad() { Current = Saved; }

void VXDrawingRGB(float r, float g, float b, float a) { DrawingColour = {r, g, b, a}; }

void VXPlotSize(float size) { PointSize = size; }

// A square point of the size rounded to whole pixels (at least one), placed
// as GL places it: an odd width centred on the middle of the pixel the
// point falls in, an even one on the nearest pixel corner.
void VXPlot2D(int32_t x, int32_t y) {
  if (!InDepthRange(Current)) return;
  float at[2];
  Apply(Current, static_cast<float>(x), static_cast<float>(y), at);
  float width = std::nearbyint(PointSize);
  if (!(width >= 1.0f)) width = 1.0f;
  const bool odd = std::fmod(width, 2.0f) == 1.0f;
  // Window rows count up from the bottom of the viewport.
  const float windowY = UnitHeight - at[1];
  const float cx = odd ? std::floor(at[0]) + 0.5f : std::floor(at[0] + 0.5f);
  const float cy = odd ? std::floor(windowY) + 0.5f : std::floor(windowY + 0.5f);
  const float half = width * 0.5f;
  const float box[4] = {cx - half, UnitHeight - (cy + half), cx + half, UnitHeight - (cy - half)};
  ShadedRect(box, DrawingColour, DrawingColour);
}

void VXLineSize(float width) { LineWidth = width; }

void VXAlphaMaskBlendOn() { BlendSwitch = true; }

void VXAlphaMaskBlendOff() { BlendSwitch = false; }

void VXRainbow(int32_t x, int32_t y, int32_t w, int32_t h,
               float r1, float g1, float b1, float r2, float g2, float b2) {
  ShadedBar(x, y, x + w, y + h, {r1, g1, b1, 1.0f}, {r2, g2, b2, 1.0f});
}

void VXBar2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float r, float g, float b, float a) {
  const Colour c{r, g, b, a};
  ShadedBar(x1, y1, x2, y2, c, c);
}

// VXRect2D and VXBox2D are vexlin_rects.cpp's; the bands of the border
// vexlin_shared.h's.
void VXShadowBorder2D(int32_t x, int32_t y, int32_t w, int32_t h,
                      float r1, float g1, float b1, float r2, float g2, float b2, float a) {
  float edges[4];
  vexlin::BorderEdges(x, y, w, h, edges);
  const Colour colours[2] = {{r1, g1, b1, a}, {r2, g2, b2, a}};
  for (int32_t k = 0; k < vexlin::BorderBandCount; ++k) {
    float box[4];
    vexlin::BorderBand(edges, LineWidth, k, box);
    const Colour &colour = colours[vexlin::BorderBandShade(k)];
    ShadedRect(box, colour, colour);
  }
}

int32_t VXCatchAlphaTexture(const uint8_t *pixels, int32_t bytes, int32_t edge,
                            int32_t /*wrapS*/, int32_t /*wrapT*/) {
  if (vexlin::PictureRefused(pixels, bytes, edge)) return 0;
  SetUpGl();
  return CatchColumns(pixels, edge, false);
}

int32_t VXCatch1BPLFontLetter(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index) {
  const int64_t start = vexlin::LetterStart(bitmap, bytes, edge, index);
  if (start < 0) return 0;
  SetUpGl();
  return CatchColumns(bitmap + start, edge, true);
}

void VXDrawSprite(int32_t texture, float x, float y, float angle, float w, float h, float alpha) {
  const Picture *picture = CaughtPicture(texture);
  if (picture == nullptr || picture->clear) return;
  const float box[4] = {-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f};
  TexturedQuad(*picture, Turned(Moved(Current, x, y, 0.0f), angle), box, {1.0f, 1.0f, 1.0f, alpha});
}

void VXDrawTexture(int32_t texture, float x, float y, float w, float h,
                   float r, float g, float b, float a) {
  const Picture *picture = CaughtPicture(texture);
  if (picture == nullptr || picture->clear) return;
  const float box[4] = {x, y, x + w, y + h};
  TexturedQuad(*picture, Current, box, {r, g, b, a});
}
