// The player's shots: volleys laid out by the weapon pattern; a shot is
// spent when its life runs out or when it touches enemies.
#pragma once

#include <cstdint>

struct Shot {
  float x;
  float y;
  float life;  // 1/60 s left
  float vx;    // own velocity per 1/60 s
  float vy;
  float rotation;  // sprite rotation in the world's frame
};
static_assert(sizeof(Shot) == 24, "ShotList holds 24-byte records");

// Adds the volley of a pattern 0..4 at the ship; any other pattern adds none.
void FireWeapon(int32_t pattern);
// Moves, ages, hit-tests, draws and removes shots.
void UpdateShots();
