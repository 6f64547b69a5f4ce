// The recording drawing layer: each VX call becomes one VXCall in a log.
// Texture catches keep a copy of their pixels under a counting handle and
// refuse (handle 0) the same tables that the drawing layers refuse (the
// rules are vexlin_shared.h's). With
// recording off every call returns at once; catches then give 0.
#include "gfx/vexlin.h"
#include "gfx/vexlin_record.h"
#include "gfx/vexlin_shared.h"

#include <cstddef>
#include <initializer_list>

namespace {

// Drawing calls and the questions asked about them meet in two file-scope lists, one of calls in
// the order they came and one of kept pixels. The VX drawing functions only append to the first; a
// catch may add to both. The query functions read the lists and change nothing. Each list is
// emptied by its own function, so clearing the log leaves the handles usable, and VXInit empties
// neither.
struct RecordedTexture {
  int32_t edge;
  std::vector<uint8_t> pixels;
};

// Appending may move the elements, so a pointer or reference into this list holds only until the
// next recorded call or clear.
std::vector<VXCall> Calls;
// Handles are positions, so after VXResetTextures counting starts again at 1 and an old handle may
// name a new picture.
std::vector<RecordedTexture> Textures;  // handle k at k - 1
bool Recording = true;

// A double holds every int32_t and float exactly, so nothing is rounded here. Callers write
// double(x) for integers because a braced list refuses that narrowing conversion; floats widen
// without it.
void Record(const char *name, std::initializer_list<double> args) {
  if (Recording) Calls.push_back({name, std::vector<double>(args)});
}

// The caller must have checked that size bytes can be read at from. The count after the append is
// the handle, so the first texture gets 1 and 0 stays free for refusals.
int32_t KeepTexture(const uint8_t *from, size_t size, int32_t edge) {
  Textures.push_back({edge, std::vector<uint8_t>(from, from + size)});
  return static_cast<int32_t>(Textures.size());
}

}  // namespace

const std::vector<VXCall> &VXRecordedCalls() { return Calls; }

void VXClearRecording() { Calls.clear(); }

void VXSetRecording(bool on) { Recording = on; }

void VXResetTextures() { Textures.clear(); }

// The reference holds until the next kept texture or VXResetTextures. A handle out of range gives
// the shared empty vector.
const std::vector<uint8_t> &VXTexturePixels(int32_t handle) {
  static const std::vector<uint8_t> none;
  if (handle < 1 || static_cast<size_t>(handle) > Textures.size()) return none;
  return Textures[static_cast<size_t>(handle) - 1].pixels;
}

int32_t VXTextureEdge(int32_t handle) {
  if (handle < 1 || static_cast<size_t>(handle) > Textures.size()) return 0;
  return Textures[static_cast<size_t>(handle) - 1].edge;
}

// The arguments are compared as a prefix: {3, 10} matches a call with {3, 10, 20}, and an empty
// list matches on the name alone. Equality is exact, so an argument passed as 0.1f is not matched
// by the double 0.1.
bool VXCallMatches(const VXCall &call, const std::string &name, const std::vector<double> &leadingArgs) {
  if (call.name != name || call.args.size() < leadingArgs.size()) return false;
  for (size_t i = 0; i < leadingArgs.size(); i++)
    if (call.args[i] != leadingArgs[i]) return false;
  return true;
}

// The calls are copied, so the result outlives a later clear.
std::vector<VXCall> VXRecordedCallsNamed(const std::string &name, const std::vector<double> &leadingArgs) {
  std::vector<VXCall> found;
  for (const VXCall &call : Calls)
    if (VXCallMatches(call, name, leadingArgs)) found.push_back(call);
  return found;
}

// The search includes from itself; pass the last index found plus 1 to go on to the next match. A
// negative from starts at 0, and one past the end gives -1.
int32_t VXCallIndex(const std::string &name, const std::vector<double> &leadingArgs, int32_t from) {
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < Calls.size(); i++)
    if (VXCallMatches(Calls[i], name, leadingArgs)) return static_cast<int32_t>(i);
  return -1;
}

const VXCall *VXFirstCall(const std::string &name, const std::vector<double> &leadingArgs) {
  const int32_t at = VXCallIndex(name, leadingArgs);
  return at < 0 ? nullptr : &Calls[static_cast<size_t>(at)];
}

void VXInit(int32_t width, int32_t height) { Record("VXInit", {double(width), double(height)}); }
void VXScreenMode2D() { Record("VXScreenMode2D", {}); }
void VXCls() { Record("VXCls", {}); }
void VXFlush() { Record("VXFlush", {}); }

void VXPlotterReset() { Record("VXPlotterReset", {}); }
// No transform is kept: later draws log their coordinates as passed, not as moved or turned.
void VXPlotterMove(float x, float y, float z) { Record("VXPlotterMove", {x, y, z}); }
void VXPlotterRotateZ(float angle) { Record("VXPlotterRotateZ", {angle}); }
void VXPlotterSave() { Record("VXPlotterSave", {}); }
void VXPlotterLoad() { Record("VXPlotterLoad", {}); }

void VXDrawingRGB(float r, float g, float b, float a) { Record("VXDrawingRGB", {r, g, b, a}); }
void VXPlotSize(float size) { Record("VXPlotSize", {size}); }
void VXPlot2D(int32_t x, int32_t y) { Record("VXPlot2D", {double(x), double(y)}); }
void VXLineSize(float width) { Record("VXLineSize", {width}); }
void VXAlphaMaskBlendOn() { Record("VXAlphaMaskBlendOn", {}); }
void VXAlphaMaskBlendOff() { Record("VXAlphaMaskBlendOff", {}); }

void VXRainbow(int32_t x, int32_t y, int32_t w, int32_t h,
               float r1, float g1, float b1, float r2, float g2, float b2) {
  Record("VXRainbow", {double(x), double(y), double(w), double(h), r1, g1, b1, r2, g2, b2});
}

void VXRect2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  Record("VXRect2D", {double(x), double(y), double(w), double(h), r, g, b, a});
}

void VXBox2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  Record("VXBox2D", {double(x), double(y), double(w), double(h), r, g, b, a});
}

void VXBar2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float r, float g, float b, float a) {
  Record("VXBar2d", {double(x1), double(y1), double(x2), double(y2), r, g, b, a});
}

void VXShadowBorder2D(int32_t x, int32_t y, int32_t w, int32_t h,
                      float r1, float g1, float b1, float r2, float g2, float b2, float a) {
  Record("VXShadowBorder2D",
         {double(x), double(y), double(w), double(h), r1, g1, b1, r2, g2, b2, a});
}

int32_t VXCatchAlphaTexture(const uint8_t *pixels, int32_t bytes, int32_t edge,
                            int32_t wrapS, int32_t wrapT) {
  // Record would skip only the log entry, so this return is what keeps the texture list unchanged
  // too.
  if (!Recording) return 0;
  // Logged before the table is checked, so a refused catch shows in the log as well.
  Record("VXCatchAlphaTexture", {double(bytes), double(edge), double(wrapS), double(wrapT)});
  if (vexlin::PictureRefused(pixels, bytes, edge)) return 0;
  // Only the edge x edge pixels are kept; surplus bytes of a longer table are left out.
  return KeepTexture(pixels, static_cast<size_t>(vexlin::RgbaBytes) * edge * edge, edge);
}

int32_t VXCatch1BPLFontLetter(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index) {
  if (!Recording) return 0;
  Record("VXCatch1BPLFontLetter", {double(bytes), double(edge), double(index)});
  const int64_t start = vexlin::LetterStart(bitmap, bytes, edge, index);
  if (start < 0) return 0;
  // The letter's own bytes are kept, one a pixel, not widened to RGBA: a 16 x 16 letter gives 256.
  return KeepTexture(bitmap + start, static_cast<size_t>(edge) * static_cast<size_t>(edge), edge);
}

// The handle is not looked up, so a draw with handle 0 is logged like any other.
void VXDrawSprite(int32_t texture, float x, float y, float angle, float w, float h, float alpha) {
  Record("VXDrawSprite", {double(texture), x, y, angle, w, h, alpha});
}

void VXDrawTexture(int32_t texture, float x, float y, float w, float h,
                   float r, float g, float b, float a) {
  Record("VXDrawTexture", {double(texture), x, y, w, h, r, g, b, a});
}
