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
  int32_t motion;     // an EnemyMotion; any other value: no own motion
  int32_t splitKind;  // a SplitKind
  float radius;
  int32_t hitPoints;  // destroyed once below 0
  int32_t points;
  int32_t reserved[6];  // unused; keeps the list's 76-byte record
};
static_assert(sizeof(Enemy) == 76, "EnemyList holds 76-byte records");

// The enemy types SpawnEnemy and the level table name. The three rocks share
// a picture at three sizes; a large rock breaks into two medium ones, a
// medium one into two small ones.
enum EnemyType : int32_t {
  NoEnemy = 0,  // a level table group that spawns nothing
  LargeRock = 1,
  MediumRock = 2,
  SmallRock = 3,
  Orb = 4,      // spins in place and bursts
  EnemyTypeCount,  // one past the last type; a new type goes before it
};

enum EnemyMotion : int32_t {
  EnemySpinInPlace = 2,
  EnemySpinAndDrift = 7,
};

// What a destroyed enemy leaves besides its debris.
enum SplitKind : int32_t {
  BurstIntoDebris = 0,  // nothing but a burst of debris
  SplitIntoMediumRocks = 1,
  SplitIntoSmallRocks = 2,
};

// Adds an enemy of type LargeRock..Orb at a whole-number position (any
// other type adds nothing) and counts it in EnemyCount.
void SpawnEnemy(int32_t type, int32_t x, int32_t y);
// Moves, wraps, draws, tests and destroys every enemy.
void UpdateEnemies();
