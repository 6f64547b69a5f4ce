// Enemies: drifting, spinning sprites of four types that break up when
// shot below zero hit points or touched by the ship.
#pragma once

#include <cstdint>

struct Enemy {
  float x;
  float y;
  float angle;  // degrees, unbounded
  float spin;   // degrees per 1/60 s
  float vx;     // own drift per 1/60 s
  float vy;
  int32_t sprite;  // index into EnemyTextures
  float size;
  int32_t motion;     // EnemySpinInPlace, EnemySpinAndDrift, anything else: still
  int32_t splitKind;  // 0 burst, 1 two type-2 children, 2 two type-3 children
  float radius;
  int32_t hitPoints;  // destroyed once below 0
  int32_t points;
  int32_t reserved[6];  // unused; keeps the list's 76-byte record
};
static_assert(sizeof(Enemy) == 76, "EnemyList holds 76-byte records");

constexpr int32_t EnemySpinInPlace = 2;
constexpr int32_t EnemySpinAndDrift = 7;

// Adds an enemy of type 1..4 at a whole-number position (any other type
// adds nothing) and counts it in EnemyCount.
void SpawnEnemy(int32_t type, int32_t x, int32_t y);
// Moves, wraps, draws, tests and destroys every enemy.
void UpdateEnemies();
