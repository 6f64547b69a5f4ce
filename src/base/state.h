// The game-state record: every global the game's routines share, grouped by
// the file that writes it. All of it is zero when the process starts and only
// the main thread touches it.
//
// Each entry X(type, name, extents) is one global `type name extents`: it is
// declared here, defined in state.cpp and zeroed by ZeroGameState, so a new
// global is one new line here and nothing else.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "base/float_precision.h"

class EntityList;

constexpr int32_t FontLetterCount = 101;
constexpr int32_t EnemyTextureCount = 10;
constexpr int32_t LevelTableRows = 100;
constexpr int32_t LevelTableColumns = 11;

// Timing and the event record, in frame.cpp: every poll of every screen,
// play's event loop too, goes through it.
#define ZV_FRAME_STATE(X)                                                               \
  X(float, FrameFactor, )     /* time since the previous frame, in 1/60 s */            \
  X(int32_t, LastFrameTime, ) /* clock reading at the end of the last timing step */    \
  X(SDL_Event, EventRecord, ) /* the one event record every poll fills and tests */

// Progress, in levels.cpp. Score and EnemyCount are set there at a new game
// and counted where enemies are made and destroyed (enemies.cpp; EnemyCount
// also by ClearEnemies, world.cpp, which empties their list). LevelOutcome
// is set to quit by play's event loop (flight.cpp), the one place that sees
// the Escape key-down.
#define ZV_PROGRESS_STATE(X)                                                            \
  X(int32_t, Score, )                                                                   \
  X(int32_t, EnemyCount, )                                                              \
  X(int32_t, Level, )        /* 1..LevelCount in a game, 0 outside */                   \
  X(int32_t, LevelOutcome, ) /* LevelRunning, LevelCleared or LevelQuit */              \
  X(int32_t, Credits, )                                                                 \
  /* the upgrade levels, 4 each at a new game */                                        \
  X(int32_t, AccelerationLevel, )                                                       \
  X(int32_t, ReloadLevel, )                                                             \
  X(int32_t, WeaponLevel, )                                                             \
  X(int32_t, MaxSpeedLevel, )                                                           \
  X(int32_t, TurnRateLevel, )                                                           \
  /* spawn groups and rewards, rows 1..LevelCount filled at start-up */                 \
  X(int32_t, LevelTable, [LevelTableRows][LevelTableColumns])

// The ship, in flight.cpp.
#define ZV_SHIP_STATE(X)                                                                \
  X(float, ShipAngle, ) /* degrees; the heading and the turn of the whole view */       \
  X(float, ShipSpeed, ) /* units per 1/60 s along the heading */                        \
  X(float, Acceleration, )                                                              \
  X(float, ReloadFrames, )                                                              \
  X(float, MaxSpeed, )                                                                  \
  X(float, TurnRate, )                                                                  \
  X(int32_t, WeaponPattern, )                                                           \
  X(float, FireTimer, ) /* time since the last shot, in 1/60 s */                       \
  /* the keys held in play, 0 or 1 */                                                   \
  X(int32_t, LeftHeld, )                                                                \
  X(int32_t, RightHeld, )                                                               \
  X(int32_t, UpHeld, )                                                                  \
  X(int32_t, DownHeld, )                                                                \
  X(int32_t, SpaceHeld, )

// The upgrade screen, in upgrade.cpp.
#define ZV_UPGRADE_STATE(X)                                                             \
  X(int32_t, UpgradeDone, )                                                             \
  X(int32_t, UpgradeInputDelay, ) /* 0..6, runs on across screens */

// Assets, caught at start-up: the textures in textures.cpp, the letters in
// font.cpp.
#define ZV_ASSET_STATE(X)                                                               \
  X(int32_t, ShipTexture, )                                                             \
  X(int32_t, ShotTexture, )                                                             \
  X(int32_t, DebrisTextureA, )                                                          \
  X(int32_t, DebrisTextureB, )                                                          \
  X(int32_t, EnemyTextures, [EnemyTextureCount])                                        \
  X(int32_t, FontLetters, [FontLetterCount])

// The world lists, created by start-up (startup.cpp); their records are in
// the world files.
#define ZV_LIST_STATE(X)                                                                \
  X(EntityList *, StarList, )                                                           \
  X(EntityList *, EnemyList, )                                                          \
  X(EntityList *, ShotList, )                                                           \
  X(EntityList *, SparkList, )                                                          \
  X(EntityList *, DebrisList, )

#define ZV_GAME_STATE(X)                                                                \
  ZV_FRAME_STATE(X) ZV_PROGRESS_STATE(X) ZV_SHIP_STATE(X) ZV_UPGRADE_STATE(X) ZV_ASSET_STATE(X) ZV_LIST_STATE(X)

#define ZV_DECLARE_STATE(type, name, extents) extern type name extents;
ZV_GAME_STATE(ZV_DECLARE_STATE)
#undef ZV_DECLARE_STATE

// Every global above back to zero, as at process start; the lists are
// forgotten, not freed (ResetGameState, game/startup.h, frees them first).
// The game never calls it: static storage makes the record zero.
void ZeroGameState();
