// Vexlin over OpenGL 1.x immediate mode. The window and its context belong
// to whoever opened them (SDL in the game); this layer only draws into the
// current context.
//
// The plotter transform is GL's modelview matrix. Filled shapes (rainbow,
// rectangles, boxes, bars, borders) are screen furniture and ignore it;
// points, sprites and textures go through it.
//
// The layer keeps its own copy of the GL state it sets (blend, texturing,
// bound texture, colour, point size, whether the modelview is the
// identity) and calls GL only when a draw needs something else: under a
// software renderer every such change ends the batch of quads and costs a
// copy of the pipeline state, so a run of letters or sprites with nothing
// between them changes nothing. VXScreenMode2D sets the whole state again
// once a frame.
//
// Small pictures and letters do not get a texture each: they are layers of
// a few 3-D textures, one an edge size, so drawing one after another binds
// nothing new. A layer is sampled with the same s and t and the same
// nearest filtering as a flat texture of its own would be, at the middle of
// its depth, so it shows the same pixels.
#include "gfx/vexlin.h"
#include "gfx/vexlin_shared.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

using vexlin::Colour;
using vexlin::RgbaBytes;

constexpr float UnitWidth = 800.0f;
constexpr float UnitHeight = 600.0f;
// Pictures up to this edge share layered textures of this many layers;
// larger ones get a flat texture each.
constexpr int32_t MaxLayeredEdge = 32;
constexpr int32_t LayersPerPage = 64;

bool SameColour(const Colour &p, const Colour &q) {
  return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

// VXInit runs before any window exists: it keeps the size and forgets
// what an earlier context held.
int32_t ViewportWidth = 800;
int32_t ViewportHeight = 600;
Colour DrawingColour{1.0f, 1.0f, 1.0f, 1.0f};
float PointSize = 1.0f;
float LineWidth = 1.0f;
GLfloat SavedPlotter[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
bool SavedPlotterIsIdentity = true;
// What VXAlphaMaskBlendOn / Off asked for: points and shapes blend by it.
bool BlendSwitch = false;

enum class Texturing { Off, Flat, Layered };
// GL's target of a flat and of a layered texture, by Picture::layered.
const GLenum Targets[2] = {GL_TEXTURE_2D, GL_TEXTURE_3D};

// What GL holds now, as this layer last set it.
struct GlState {
  bool blend = false;
  bool blendFunctionSet = false;
  Texturing texturing = Texturing::Off;
  GLuint bound[2] = {0, 0};  // flat, layered
  Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
  float pointSize = 1.0f;
  bool plotterIsIdentity = true;
};
GlState Gl;

// The quad being drawn, corners x0, y0, x1, y1 (the far ones outside, as
// GL fills), its colours (a shape's top and bottom edge or a border's light
// and dark sides; a picture's tint is the first) and the modelview set
// aside while it is drawn. They live here rather than in each draw's frame:
// under the stack protector every frame holding an array, or a local whose
// address goes to a helper or to GL, pays a canary check, and the layer
// draws from one thread, one quad at a time.
float Box[4];
Colour Colours[2];
GLfloat KeptMatrix[16];

// What a handle draws: handle h is Caught[h - 1].
struct Picture {
  GLuint name;
  bool layered;
  float depth;  // texture coordinate r of its layer
  // Every pixel clear (a blank letter): blended, it leaves the screen as it
  // is, so it is not drawn at all.
  bool clear;
};
// Grown with realloc: the layer needs nothing of the C++ run-time library,
// so it links none.
Picture *Caught = nullptr;
size_t CaughtCount = 0;
size_t CaughtRoom = 0;

// A layered texture with room left, for pictures of its edge.
struct Page {
  GLuint name;
  int32_t edge;
  int32_t used;
};
Page *Pages = nullptr;
size_t PageCount = 0;
size_t PageRoom = 0;

// The array of count items of itemBytes each, with room for one more:
// itself, or moved when it was full and grown by doubling (room then says
// how far); null when memory runs out (the array is as it was). Not
// inlined: the arrays of every type share one copy.
__attribute__((noinline)) void *WithRoom(void *items, size_t count, size_t &room, size_t itemBytes) {
  if (count < room) return items;
  const size_t grown = room == 0 ? 16 : room * 2;
  void *moved = std::realloc(items, grown * itemBytes);
  if (moved != nullptr) room = grown;
  return moved;
}

// One more element at the end of such an array; false when memory runs
// out (the array is as it was).
template <typename T>
bool Append(T *&items, size_t &count, size_t &room, const T &item) {
  void *roomy = WithRoom(items, count, room, sizeof(T));
  if (roomy == nullptr) return false;
  items = static_cast<T *>(roomy);
  items[count++] = item;
  return true;
}

// Zero-filled scratch pixels for one upload, freed at scope end.
class Scratch {
 public:
  explicit Scratch(size_t bytes) : bytes_(static_cast<uint8_t *>(std::calloc(bytes, 1))) {}
  ~Scratch() { std::free(bytes_); }
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  uint8_t *data() const { return bytes_; }
  uint8_t &operator[](size_t i) const { return bytes_[i]; }

 private:
  uint8_t *bytes_;
};

// Source alpha over the rest: the only blend function there is.
void SetBlendFunction() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Gl.blendFunctionSet = true;
}

void SetBlend(bool on) {
  if (on && !Gl.blendFunctionSet) SetBlendFunction();
  if (Gl.blend == on) return;
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  Gl.blend = on;
}

// Each mode but Off is the capability of its target (Flat the first).
void SetTexturing(Texturing mode) {
  if (Gl.texturing == mode) return;
  if (Gl.texturing != Texturing::Off) glDisable(Targets[static_cast<int32_t>(Gl.texturing) - 1]);
  if (mode != Texturing::Off) glEnable(Targets[static_cast<int32_t>(mode) - 1]);
  Gl.texturing = mode;
}

// A flat or a layered texture, each kind with its own binding.
void Bind(bool layered, GLuint name) {
  if (Gl.bound[layered] == name) return;
  glBindTexture(Targets[layered], name);
  Gl.bound[layered] = name;
}

void SetColour(const Colour &c) {
  if (SameColour(Gl.colour, c)) return;
  glColor4f(c.r, c.g, c.b, c.a);
  Gl.colour = c;
}

// Points and shapes: no texture, blended as the caller's switch says.
void UntexturedDrawing() {
  SetTexturing(Texturing::Off);
  SetBlend(BlendSwitch);
}

// A quad's corner k, in the order every quad is drawn (top-left, top-right,
// bottom-right, bottom-left), is whether it lies on the far side across and
// down. One loop for every quad keeps the layer's code small.
bool FarAcross(int32_t k) { return k == 1 || k == 2; }
bool FarDown(int32_t k) { return k >= 2; }

void QuadCorner(int32_t k) { glVertex2f(Box[FarAcross(k) ? 2 : 0], Box[FarDown(k) ? 3 : 1]); }

// The modelview kept aside and put back by loading it again: the plotter
// save and load link those two calls anyway, where a push and a pop would
// be two more.
class KeptPlotter {
 public:
  KeptPlotter() { glGetFloatv(GL_MODELVIEW_MATRIX, KeptMatrix); }
  ~KeptPlotter() { glLoadMatrixf(KeptMatrix); }
  KeptPlotter(const KeptPlotter &) = delete;
  KeptPlotter &operator=(const KeptPlotter &) = delete;
};

// Shapes are drawn in screen units whatever the plotter holds; when it is
// not the identity, it is set aside until the shape is drawn.
class ScreenUnits {
 public:
  ScreenUnits() : moved_(!Gl.plotterIsIdentity) {
    if (!moved_) return;
    glGetFloatv(GL_MODELVIEW_MATRIX, KeptMatrix);
    glLoadIdentity();
  }
  ~ScreenUnits() {
    if (moved_) glLoadMatrixf(KeptMatrix);
  }
  ScreenUnits(const ScreenUnits &) = delete;
  ScreenUnits &operator=(const ScreenUnits &) = delete;

 private:
  bool moved_;
};

// The Box, colour top along its top edge, bottom along the bottom one (the
// same for a plain fill).
void ShadedRect(const Colour &top, const Colour &bottom) {
  UntexturedDrawing();
  ScreenUnits screen;
  SetColour(top);
  glBegin(GL_QUADS);
  for (int32_t k = 0; k < 4; ++k) {
    if (k == 2) SetColour(bottom);
    QuadCorner(k);
  }
  glEnd();
}

// From corner (x1, y1) to corner (x2, y2), shaded from the first of the
// Colours to the second. Not inlined: its callers share one copy.
__attribute__((noinline)) void ShadedBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Box[0] = static_cast<float>(x1);
  Box[1] = static_cast<float>(y1);
  Box[2] = static_cast<float>(x2);
  Box[3] = static_cast<float>(y2);
  ShadedRect(Colours[0], Colours[1]);
}

// Column c, row r of an edge x edge table lies at edge * c + r.
size_t ColumnMajor(int32_t edge, int32_t c, int32_t r) {
  return static_cast<size_t>(edge) * static_cast<size_t>(c) + static_cast<size_t>(r);
}
size_t RowMajor(int32_t edge, int32_t c, int32_t r) { return ColumnMajor(edge, r, c); }

// Pixel art stays crisp when scaled, and no border colour bleeds in.
// Wrap r is a parameter of every texture, so flat ones take it as well.
void SetSampling(GLenum target) {
  static const uint16_t parameters[5][2] = {{GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                            {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                            {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                            {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
                                            {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE}};
  for (const auto &p : parameters) glTexParameteri(target, p[0], p[1]);
}

int32_t NewHandle(Picture picture) {
  if (!Append(Caught, CaughtCount, CaughtRoom, picture)) return 0;
  return static_cast<int32_t>(CaughtCount);
}

// A new texture, flat or layered, bound and sampled as above; 0 when GL
// gives no name. Not inlined: both kinds share one copy.
__attribute__((noinline)) GLuint NewTexture(bool layered) {
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return 0;
  Bind(layered, name);
  SetSampling(Targets[layered]);
  return name;
}

int32_t UploadFlat(const Scratch &rows, int32_t edge, bool clear) {
  const GLuint name = NewTexture(false);
  if (name == 0) return 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  return NewHandle({name, false, 0.0f, clear});
}

// The page of this edge with a free layer, made when there is none.
Page *PageWithRoom(int32_t edge) {
  for (size_t i = 0; i < PageCount; ++i)
    if (Pages[i].edge == edge && Pages[i].used < LayersPerPage) return &Pages[i];
  const GLuint name = NewTexture(true);
  if (name == 0) return nullptr;
  // Left unfilled: a layer is sampled only at its own middle, nearest, and
  // only after its picture is in it.
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, edge, edge, LayersPerPage, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (!Append(Pages, PageCount, PageRoom, Page{name, edge, 0})) return nullptr;
  return &Pages[PageCount - 1];
}

int32_t UploadLayer(const Scratch &rows, int32_t edge, bool clear) {
  Page *page = PageWithRoom(edge);
  if (page == nullptr) return 0;
  const int32_t layer = page->used++;
  Bind(true, page->name);
  glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, layer, edge, edge, 1, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The middle of the layer: nearest filtering picks it and no other.
  const float depth = (static_cast<float>(layer) + 0.5f) / static_cast<float>(LayersPerPage);
  return NewHandle({page->name, true, depth, clear});
}

// GL reads row by row; the tables run column by column. A letter has a
// byte a pixel, set or clear, and becomes white with that alpha; a picture
// has RGBA pixels. Row-major RGBA goes up, row 0 at texture coordinate
// t = 0 (the top); RGBA rows are a whole number of 4-byte words, so GL's
// default unpack alignment of 4 reads them packed tight.
int32_t CatchColumns(const uint8_t *source, int32_t edge, bool letter) {
  const Scratch rows(static_cast<size_t>(RgbaBytes) * edge * edge);
  if (rows.data() == nullptr) return 0;
  const int32_t sourcePixelBytes = letter ? 1 : RgbaBytes;
  bool clear = true;
  for (int32_t c = 0; c < edge; ++c)
    for (int32_t r = 0; r < edge; ++r) {
      const uint8_t *from = source + sourcePixelBytes * ColumnMajor(edge, c, r);
      uint8_t *texel = &rows[RgbaBytes * RowMajor(edge, c, r)];
      if (letter) {
        std::memset(texel, 255, RgbaBytes - 1);
        texel[RgbaBytes - 1] = from[0] != 0 ? 255 : 0;
      } else {
        std::memcpy(texel, from, RgbaBytes);
      }
      clear = clear && texel[RgbaBytes - 1] == 0;
    }
  return edge <= MaxLayeredEdge ? UploadLayer(rows, edge, clear) : UploadFlat(rows, edge, clear);
}

// What handle texture draws; none for a handle no catch returned or for a
// picture with every pixel clear. Not inlined: both draws share one copy.
__attribute__((noinline)) const Picture *DrawnPicture(int32_t texture) {
  if (texture <= 0 || static_cast<size_t>(texture) > CaughtCount) return nullptr;
  const Picture *picture = &Caught[static_cast<size_t>(texture) - 1];
  return picture->clear ? nullptr : picture;
}

// The Box, textured and tinted the first of the Colours, under the current
// modelview, always blended whatever the caller's switch says (the switch
// is honoured again by the next point or shape).
void TexturedQuad(const Picture &picture) {
  SetBlend(true);
  SetTexturing(picture.layered ? Texturing::Layered : Texturing::Flat);
  Bind(picture.layered, picture.name);
  SetColour(Colours[0]);
  glBegin(GL_QUADS);
  for (int32_t k = 0; k < 4; ++k) {
    glTexCoord3f(FarAcross(k) ? 1.0f : 0.0f, FarDown(k) ? 1.0f : 0.0f, picture.depth);
    QuadCorner(k);
  }
  glEnd();
}

}  // namespace

// A new window brings a new context: nothing caught or set before is in it.
void VXInit(int32_t width, int32_t height) {
  CaughtCount = 0;
  PageCount = 0;
  static const GlState fresh;
  Gl = fresh;
  BlendSwitch = false;
  if (width <= 0 || height <= 0) return;
  ViewportWidth = width;
  ViewportHeight = height;
}

void VXScreenMode2D() {
  glViewport(0, 0, ViewportWidth, ViewportHeight);
  glMatrixMode(GL_PROJECTION);
  // The units onto clip space, column by column, top edge at y = 0: y grows
  // down, and glRotatef's positive turn shows clockwise. Depth -1..1 as is.
  static const GLfloat units[16] = {2.0f / UnitWidth, 0, 0, 0, 0, -2.0f / UnitHeight, 0, 0,
                                    0, 0, -1, 0, -1, 1, 0, 1};
  glLoadMatrixf(units);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Off here, and the textures off as the copy says below.
  static const uint16_t off[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_TEXTURE_2D, GL_TEXTURE_3D};
  for (const GLenum capability : off) glDisable(capability);
  glShadeModel(GL_SMOOTH);
  SetBlendFunction();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Everything the layer keeps a copy of, set again as the copy says.
  Gl.texturing = Texturing::Off;
  Gl.blend = !BlendSwitch;
  SetBlend(BlendSwitch);
  glBindTexture(GL_TEXTURE_2D, Gl.bound[0]);
  glBindTexture(GL_TEXTURE_3D, Gl.bound[1]);
  glColor4f(Gl.colour.r, Gl.colour.g, Gl.colour.b, Gl.colour.a);
  glPointSize(Gl.pointSize);
  Gl.plotterIsIdentity = true;
}

void VXCls() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void VXFlush() { glFlush(); }

void VXPlotterReset() {
  glLoadIdentity();
  Gl.plotterIsIdentity = true;
}

void VXPlotterMove(float x, float y, float z) {
  glTranslatef(x, y, z);
  Gl.plotterIsIdentity = false;
}

void VXPlotterRotateZ(float angle) {
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  Gl.plotterIsIdentity = false;
}

void VXPlotterSave() {
  glGetFloatv(GL_MODELVIEW_MATRIX, SavedPlotter);
  SavedPlotterIsIdentity = Gl.plotterIsIdentity;
}

// Without a save first this is a reset.
void VXPlotterLoad() {
  glLoadMatrixf(SavedPlotter);
  Gl.plotterIsIdentity = SavedPlotterIsIdentity;
}

void VXDrawingRGB(float r, float g, float b, float a) { DrawingColour = {r, g, b, a}; }

void VXPlotSize(float size) { PointSize = size; }

// The drawing colour is the layer's own: sprites and shapes in between take
// GL's current colour for themselves.
void VXPlot2D(int32_t x, int32_t y) {
  UntexturedDrawing();
  if (Gl.pointSize != PointSize) {
    glPointSize(PointSize);
    Gl.pointSize = PointSize;
  }
  SetColour(DrawingColour);
  glBegin(GL_POINTS);
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
  glEnd();
}

void VXLineSize(float width) { LineWidth = width; }

// The switch takes effect at the next point or shape; pictures blend anyway.
void VXAlphaMaskBlendOn() { BlendSwitch = true; }

void VXAlphaMaskBlendOff() { BlendSwitch = false; }

// Colour 1 along the top edge, colour 2 along the bottom, opaque.
void VXRainbow(int32_t x, int32_t y, int32_t w, int32_t h,
               float r1, float g1, float b1, float r2, float g2, float b2) {
  Colours[0] = {r1, g1, b1, 1.0f};
  Colours[1] = {r2, g2, b2, 1.0f};
  ShadedBar(x, y, x + w, y + h);
}

// The corners may come in any order (culling is off, so either winding
// fills); the far corner's row and column stay outside, as with a box of
// size x2 - x1 by y2 - y1.
void VXBar2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float r, float g, float b, float a) {
  Colours[0] = {r, g, b, a};
  Colours[1] = Colours[0];
  ShadedBar(x1, y1, x2, y2);
}

// The bands of vexlin_shared.h, each a quad of the Box.
void VXShadowBorder2D(int32_t x, int32_t y, int32_t w, int32_t h,
                      float r1, float g1, float b1, float r2, float g2, float b2, float a) {
  // Kept with the quad's state, not in this frame, for the reason given there.
  static float edges[4];
  vexlin::BorderEdges(x, y, w, h, edges);
  Colours[0] = {r1, g1, b1, a};  // light
  Colours[1] = {r2, g2, b2, a};  // dark
  for (int32_t k = 0; k < vexlin::BorderBandCount; ++k) {
    vexlin::BorderBand(edges, LineWidth, k, Box);
    const Colour &colour = Colours[vexlin::BorderBandShade(k)];
    ShadedRect(colour, colour);
  }
}

// The trailing wrap arguments are taken for the call's shape only: every
// texture clamps to its edge.
int32_t VXCatchAlphaTexture(const uint8_t *pixels, int32_t bytes, int32_t edge,
                            int32_t /*wrapS*/, int32_t /*wrapT*/) {
  if (vexlin::PictureRefused(pixels, bytes, edge)) return 0;
  return CatchColumns(pixels, edge, false);
}

// A set pixel becomes opaque white, so the tint of VXDrawTexture colours it.
int32_t VXCatch1BPLFontLetter(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index) {
  const int64_t start = vexlin::LetterStart(bitmap, bytes, edge, index);
  if (start < 0) return 0;
  return CatchColumns(bitmap + start, edge, true);
}

void VXDrawSprite(int32_t texture, float x, float y, float angle, float w, float h, float alpha) {
  const Picture *picture = DrawnPicture(texture);
  if (picture == nullptr) return;
  // The quad first: nothing below needs it before it is drawn, and set now
  // its sizes need not be kept across the GL calls.
  Box[0] = -w * 0.5f;
  Box[1] = -h * 0.5f;
  Box[2] = w * 0.5f;
  Box[3] = h * 0.5f;
  Colours[0] = {1.0f, 1.0f, 1.0f, alpha};
  const KeptPlotter kept;
  glTranslatef(x, y, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  TexturedQuad(*picture);
}

void VXDrawTexture(int32_t texture, float x, float y, float w, float h,
                   float r, float g, float b, float a) {
  const Picture *picture = DrawnPicture(texture);
  if (picture == nullptr) return;
  Box[0] = x;
  Box[1] = y;
  Box[2] = x + w;
  Box[3] = y + h;
  Colours[0] = {r, g, b, a};
  TexturedQuad(*picture);
}
