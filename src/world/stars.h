// The starfield: white points over the world square whose size is also
// their parallax factor.
#pragma once

#include <cstdint>

struct Star {
  float x;
  float y;
  int32_t size;  // 1..3: point size and parallax factor
};
static_assert(sizeof(Star) == 12, "StarList holds 12-byte records");

constexpr int32_t StarCount = 201;

// Fills StarList once at start-up.
void PopulateStars();
// Moves, wraps and draws every star; the point size stays at the last star's.
void UpdateStars();
