// The recording drawing layer: every VX call is kept with its arguments,
// so a test can check what a frame drew and in which order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VXCall {
  std::string name;          // "VXDrawSprite", ...
  std::vector<double> args;  // every argument in order; a pixel table is left out
};

// Calls made since the last clear, in order. The catch calls record
// (bytes, edge, wrapS, wrapT) and (bytes, edge, index).
const std::vector<VXCall> &VXRecordedCalls();
// Calls looked up by what they are, not by where they stand in the log, so
// that a check survives a call added before the one it reads: a name, and
// the first arguments the call must have (exactly; the rest may be
// anything), e.g. the sprite drawn with the ship's texture is
// VXFirstCall("VXDrawSprite", {double(ShipTexture)}).
bool VXCallMatches(const VXCall &call, const std::string &name, const std::vector<double> &leadingArgs = {});
// The recorded calls that match, in order.
std::vector<VXCall> VXRecordedCallsNamed(const std::string &name, const std::vector<double> &leadingArgs = {});
// The first match, or nullptr when there is none.
const VXCall *VXFirstCall(const std::string &name, const std::vector<double> &leadingArgs = {});
// Where the first match at or after `from` stands in the log, or -1: for
// checks of order between calls found this way.
int32_t VXCallIndex(const std::string &name, const std::vector<double> &leadingArgs = {}, int32_t from = 0);
void VXClearRecording();
// With recording off the layer does nothing at all (for benchmarks): no call
// is kept, nothing is allocated and the catch calls return 0. On by default.
void VXSetRecording(bool on);
// Handles returned by the catch calls count up from 1 after each clear of
// the textures; the pixels handed to them are copied and can be inspected
// (a font letter: its edge * edge bytes). A table too small for the edge,
// an edge outside 1..4096 or a negative letter index gives handle 0 and
// keeps nothing. Unknown handles give no pixels and edge 0.
void VXResetTextures();
const std::vector<uint8_t> &VXTexturePixels(int32_t handle);
int32_t VXTextureEdge(int32_t handle);
