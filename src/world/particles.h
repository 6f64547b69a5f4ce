// Debris and sparks: short-lived decoration of kills and hits. They drift
// with the world, fade and remove themselves; they are never wrapped.
#pragma once

#include <cstdint>

struct Debris {
  float x;
  float y;
  float vx;  // per update, not scaled by FrameFactor
  float vy;
  float life;
  float size;
  float alpha;
  float alphaStep;  // added to alpha per 1/60 s, negative to fade out
  int32_t texture;
  float spin;   // degrees per 1/60 s
  float angle;  // 0 when spawned
};
static_assert(sizeof(Debris) == 44, "DebrisList holds 44-byte records");

struct Spark {
  float x;
  float y;
  float vx;  // per update, not scaled by FrameFactor
  float vy;
  float life;
  float alpha;
  float fade;  // subtracted from alpha per 1/60 s
  float red;
  float green;
  float blue;
};
static_assert(sizeof(Spark) == 40, "SparkList holds 40-byte records");

// The velocity comes after four other values here but right after the
// position in the record.
void SpawnDebris(float x, float y, float life, float size, float alpha, float alphaStep, float vx, float vy,
                 int32_t texture, float spin);
void SpawnSpark(float x, float y, float life, float alpha, float fade, float vx, float vy, float red,
                float green, float blue);

// Drawn with blending on at point size 2; leaves blending off and size 1.
void UpdateSparks();
void UpdateDebris();
