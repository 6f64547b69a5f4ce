// Vexlin: the 2-D drawing layer the game draws through.
//
// Screen of 800 x 600 units, (0, 0) at the top left, x to the right, y down.
// Angles are degrees; a positive angle turns clockwise on the screen:
// (x, y) turned by a is (x cos a - y sin a, x sin a + y cos a).
// Colours are 0..1. Texture handles are 32-bit integers; 0 (or any handle
// no catch returned) draws nothing.
//
// Three implementations share this header and are chosen at link time:
// vexlin_gl.cpp (OpenGL 1.x, the game), vexlin_webgl.cpp (WebGL 1, the
// browser build) and vexlin_record.cpp (a log of every call, for tests).
// What they have in common is written once: the tables a catch refuses, the
// colour and the border's bands in vexlin_shared.h, and the two drawing
// ones' VXRect2D and VXBox2D in vexlin_rects.cpp.
//
// What a new function costs: the installed game and library are budgeted
// in whole 4 KB pages (tests/install_size.cmake, whose report gives each
// file's room before its next page). A new exported VX function with a
// one-line body, measured on x86-64, adds about 100 bytes to the library's
// code segment (its dynamic symbol, name, hash and version entries and the
// code); the game's first call to it adds 80 bytes (64 to the code segment
// for its symbol, name and relocation, 16 to the read-only data for its GOT
// slot). The installed build is stack-protected: a function keeping an
// array, or a local whose address it hands on, in its own frame pays about
// 40 bytes for the canary check, which is why the GL layer keeps the quad
// it draws at file scope. Past the room that report shows, the file takes a
// page more.
#pragma once

#include <cstdint>

// The only names the shared object exports, under their plain names; the
// rest of it is hidden.
#pragma GCC visibility push(default)
extern "C" {

void VXInit(int32_t width, int32_t height);
void VXScreenMode2D();
void VXCls();
void VXFlush();
// The WebGL layer alone: its context was lost and given back empty; what it
// had made there (pictures, letters, buffers, shaders) is made again from
// what it kept.
void VXRenew();

// The plotter transform: where and how turned later drawing lands.
// Save and Load keep a single level.
void VXPlotterReset();
void VXPlotterMove(float x, float y, float z);
void VXPlotterRotateZ(float angle);
void VXPlotterSave();
void VXPlotterLoad();

void VXDrawingRGB(float r, float g, float b, float a);
void VXPlotSize(float size);
// One square point of the current size and colour, through the transform.
void VXPlot2D(int32_t x, int32_t y);
// Width of the bands of VXShadowBorder2D.
void VXLineSize(float width);
// Source-alpha blending of points and filled shapes; pictures always blend.
void VXAlphaMaskBlendOn();
void VXAlphaMaskBlendOff();

// Filled shapes, in screen units and untouched by the plotter transform.
// A rectangle covers x .. x + w - 1 by y .. y + h - 1. The rainbow runs from
// colour 1 at the top to colour 2 at the bottom, opaque; a bar spans two
// corners given in any order; the border puts bands of the line width on
// the rectangle's outermost pixels, light (1) top and left, dark (2) bottom
// and right.
void VXRainbow(int32_t x, int32_t y, int32_t w, int32_t h,
               float r1, float g1, float b1, float r2, float g2, float b2);
void VXRect2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a);
void VXBox2D(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a);
void VXBar2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float r, float g, float b, float a);
void VXShadowBorder2D(int32_t x, int32_t y, int32_t w, int32_t h,
                      float r1, float g1, float b1, float r2, float g2, float b2, float a);

// Textures. Pixels run column by column: pixel (column c, row r) of an
// edge x edge picture starts at byte 4 * (edge * c + r) (RGBA), and in a
// one-byte-a-pixel font letter k is the edge * edge bytes at edge * edge * k
// (256 * k for 16 x 16 letters), byte edge * c + r; a nonzero byte is a set
// pixel, which shows in the tint of VXDrawTexture. A table too small for
// the edge or index, an edge outside 1..4096 or a negative index gives
// handle 0. Pictures are drawn unfiltered and clamped at their edges;
// wrapS and wrapT are not used.
int32_t VXCatchAlphaTexture(const uint8_t *pixels, int32_t bytes, int32_t edge,
                            int32_t wrapS, int32_t wrapT);
int32_t VXCatch1BPLFontLetter(const uint8_t *bitmap, int32_t bytes, int32_t edge, int32_t index);

// A w x h picture centred on (x, y), turned by angle, through the transform.
void VXDrawSprite(int32_t texture, float x, float y, float angle, float w, float h, float alpha);
// A w x h picture with its top-left corner at (x, y), tinted r, g, b,
// opacity a, through the transform.
void VXDrawTexture(int32_t texture, float x, float y, float w, float h,
                   float r, float g, float b, float a);
}  // extern "C"
#pragma GCC visibility pop
