// The ship-centred world: the ship is the origin, the world moves against
// its motion and folds into a 2000 x 2000 square around it.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__x86_64__) && defined(__SSE_MATH__)
#include <xmmintrin.h>
#endif

#include "base/state.h"
#include "world/entity_list.h"

constexpr float WorldHalfEdge = 1000.0f;  // the world square is -1000..1000 on each axis
constexpr float WorldEdge = 2 * WorldHalfEdge;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr float QuarterTurn = 90.0f;

// Every float-to-integer conversion of the world: nearest, halves to even
// (the default rounding mode, which the game never changes). On x86-64 this
// is the instruction lrintf is made of, inline: the hit tests round five
// values for every pair of shot and enemy.
inline int32_t RoundToInt(float value) {
#if defined(__x86_64__) && defined(__SSE_MATH__)
  return static_cast<int32_t>(_mm_cvtss_si64(_mm_set_ss(value)));
#else
  return static_cast<int32_t>(std::lrintf(value));
#endif
}

// The argument of every sine and cosine: the product rounded to f32 first.
inline float Radians(float degrees) { return static_cast<float>(degrees * RadiansPerDegree); }

// R(2 * half) - half: a whole number from -half to half.
int32_t CentredRandom(int32_t half);

// Rounded distance of two integer points; every hit test uses it.
int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Distance(x1, y1, x2, y2) < radius, the hit test, without a square root
// for the many pairs that are apart by the radius on one axis.
bool WithinRadius(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius);

// cos and sin of rad(ShipAngle - 90), taken once per routine: the heading
// does not change during the world pass.
struct ShipHeading {
  float cosine;
  float sine;
};
ShipHeading CurrentHeading();

// The ship-motion step of one update for a record of factor speed * scale
// (stars pass ShipSpeed and their size, shots 1): x + dx, y - dy.
struct ShipStep {
  float dx;
  float dy;
};
inline ShipStep StepFor(const ShipHeading &heading, float speed, float scale = 1.0f) {
  return {heading.cosine * speed * scale * FrameFactor, heading.sine * speed * scale * FrameFactor};
}
inline void MoveWithShip(const ShipStep &step, float &x, float &y) {
  x = x + step.dx;
  y = y - step.dy;
}

// One correction per axis, strict: a coordinate of exactly +-1000 stays.
void WrapWorld(float &x, float &y);

// Empty a list between levels; ClearEnemies also sets EnemyCount to 0.
void ClearEnemies();
void ClearShots();
void ClearSparks();
void ClearDebris();

// World routines start their sounds through this. It is the sound
// service's StartSound; a test may point it at a recorder of its own.
using SoundStarter = void (*)(int32_t number, int32_t flags);
extern SoundStarter WorldStartSound;

// Typed access to a list's records.
template <typename Record>
Record *AddRecord(EntityList *list) {
  return static_cast<Record *>(list->Add());
}
template <typename Record>
Record *NextRecord(EntityList *list) {
  return static_cast<Record *>(list->Next());
}
