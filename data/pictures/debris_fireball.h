// Debris B, the burst of an enemy destroyed outright: a fireball with a
// white-yellow core that fades through orange to dark red, its edge torn
// into flames that swirl around the middle. Made by the compiler from the
// tables below: the colour ramp by heat, and the waves that rag the edge.
#pragma once

#include "data/pictures/soft_edges.h"

constexpr int FireballLowestAlpha = 6;
constexpr int FireballHighestAlpha = 251;

struct HeatColour {
  double heat;  // this colour from this heat up
  uint8_t red, green, blue;
};

// Hottest first.
constexpr HeatColour FireballRamp[] = {
    {0.78, 255, 252, 224},   // white core
    {0.60, 255, 232, 120},   // yellow
    {0.44, 255, 182, 56},    // light orange
    {0.28, 246, 128, 28},    // orange
    {0.12, 214, 66, 20},     // red-orange
    {-0.10, 160, 32, 14},    // red
    {-9.00, 96, 16, 10},     // dark red smoke
};

struct Wave {
  double amplitude, turns, phase;
};

// The flames: waves round the edge, in angle turned by the swirl.
constexpr Wave FireballEdgeWaves[] = {
    {0.09, 5, 0.0},
    {0.05, 8, 1.7},
    {0.03, 13, 0.4},
};
constexpr double FireballRadius = 0.60;   // of the half edge
constexpr double FireballSwirl = 2.4;     // radians of turn from middle to edge
constexpr double FireballGlowReach = 1.30;  // where the outer glow ends
constexpr double FireballFlicker = 0.08;    // heat ripple that streaks the colours

namespace fireball {

constexpr double EdgeRadius(double angle) {
  double r = FireballRadius;
  for (const Wave &w : FireballEdgeWaves) r += w.amplitude * art::Sin(w.turns * angle + w.phase);
  return r;
}

constexpr const HeatColour &ColourOf(double heat) {
  for (const HeatColour &c : FireballRamp)
    if (heat >= c.heat) return c;
  return FireballRamp[sizeof FireballRamp / sizeof FireballRamp[0] - 1];
}

// Dense inside the flames, a glow outside that is gone by the corners.
constexpr double Opacity(double radius, double edge) {
  constexpr double AtTheEdge = 0.5;
  if (radius < edge) return AtTheEdge + (1 - AtTheEdge) * art::Sqrt(1 - radius / edge);
  const double t = 1 - art::Clamp((radius - edge) / (FireballGlowReach - edge), 0, 1);
  return AtTheEdge * t * t;
}

}  // namespace fireball

constexpr RgbaTable<32> FireballPixels() {
  using namespace fireball;
  RgbaTable<32> table{};
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      const double x = (c + 0.5 - 16) / 16, y = (r + 0.5 - 16) / 16;
      const double radius = art::Sqrt(x * x + y * y);
      const double swirled = art::Atan2(y, x) + FireballSwirl * radius;
      const double edge = EdgeRadius(swirled);
      const double heat = 1 - radius / edge + FireballFlicker * art::Sin(6 * swirled + 9 * radius);
      const HeatColour &colour = ColourOf(heat);
      PutPixel<32>(table, c, r, colour.red, colour.green, colour.blue,
                   SoftAlpha(Opacity(radius, edge), FireballLowestAlpha, FireballHighestAlpha));
    }
  }
  return table;
}
static_assert(SoftEdgesHold<32>(FireballPixels(), FireballLowestAlpha, FireballHighestAlpha));
