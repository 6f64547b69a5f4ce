// The game-state record: every global the game's routines share, with the
// file that writes it. All of it is zero when the process starts and only
// the main thread touches it. Defined in state.cpp.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "base/float_precision.h"

class EntityList;

// Timing, in frame.cpp.
extern float FrameFactor;        // time since the previous frame, in 1/60 s
extern int32_t LastFrameTime;    // clock reading at the end of the last timing step
extern SDL_Event EventRecord;    // the one event record every poll fills and tests

// Progress, in levels.cpp (Score and EnemyCount also change in enemies.cpp).
extern int32_t Score;
extern int32_t EnemyCount;
extern int32_t Level;            // 1..5 in a game, 0 outside
extern int32_t LevelOutcome;     // 0 running, 1 cleared, 2 quit
extern int32_t Credits;

// The ship, in flight.cpp.
extern float ShipAngle;          // degrees; the heading and the turn of the whole view
extern float ShipSpeed;          // units per 1/60 s along the heading
extern int32_t AccelerationLevel, ReloadLevel, WeaponLevel, MaxSpeedLevel, TurnRateLevel;
extern float Acceleration, ReloadFrames, MaxSpeed, TurnRate;
extern int32_t WeaponPattern;
extern float FireTimer;
extern int32_t LeftHeld, RightHeld, UpHeld, DownHeld, SpaceHeld;

// The upgrade screen, in upgrade.cpp.
extern int32_t UpgradeDone;
extern int32_t UpgradeInputDelay;  // 0..6, runs on across screens

// Assets, caught at start-up (textures.cpp, font.cpp).
extern int32_t ShipTexture, ShotTexture, DebrisTextureA, DebrisTextureB;
constexpr int32_t FontLetterCount = 101;
extern int32_t FontLetters[FontLetterCount];
constexpr int32_t EnemyTextureCount = 10;
extern int32_t EnemyTextures[EnemyTextureCount];

// Spawn groups and rewards, rows 1..5 filled in levels.cpp.
constexpr int32_t LevelTableRows = 100;
constexpr int32_t LevelTableColumns = 11;
extern int32_t LevelTable[LevelTableRows][LevelTableColumns];

// The world lists, created at start-up; their records are in the world files.
extern EntityList *StarList, *EnemyList, *ShotList, *SparkList, *DebrisList;
