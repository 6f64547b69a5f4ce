/*
 * Takes a game from its starting values through the levels, each going from spawning to the
 * upgrade screen, play and clean-up. Level picks the LevelTable row for both spawns and reward, so
 * FillLevelTable has to run before the first level. LevelOutcome ends the play loop and then tells
 * EndLevel whether to pay or quit.
 */
#include "game/levels.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/display.h"
#include "game/flight.h"
#include "game/play.h"
#include "base/random.h"
#include "base/state.h"
#include "game/upgrade.h"
#include "sound/sound_ids.h"
#include "sound/sound_service.h"
#include "world/enemies.h"
#include "world/world.h"

namespace {

constexpr int32_t SpawnSpread = 750;  // enemies start within +-750 of the ship
constexpr int32_t NewGameUpgradeLevel = 4;
constexpr int32_t NewGameCredits = 4;

// Random includes both ends: a draw of 0 gives -750, 1500 gives 750.
int32_t SpawnCoordinate() { return Random(2 * SpawnSpread) - SpawnSpread; }

void SpawnLevelEnemies(const int32_t *row) {
  for (int32_t group = 0; group < SpawnGroups; group++) {
    const int32_t type = row[2 * group];
    const int32_t count = row[2 * group + 1];
    // Skips this group only; later groups in the row still spawn.
    if (type == NoEnemy) continue;
    for (int32_t i = 0; i < count; i++) {
      // y is drawn before x.
      const int32_t y = SpawnCoordinate();
      const int32_t x = SpawnCoordinate();
      SpawnEnemy(type, x, y);
    }
  }
}

}  // namespace

void FillLevelTable() {
  std::memset(LevelTable, 0, sizeof LevelTable);
  for (int32_t level = 1; level <= LevelCount; level++) {
    std::copy(std::begin(LevelRows[level - 1]), std::end(LevelRows[level - 1]), LevelTable[level]);
  }
}

void NewGame() {
  Score = 0;
  AccelerationLevel = ReloadLevel = WeaponLevel = MaxSpeedLevel = TurnRateLevel = NewGameUpgradeLevel;
  Credits = NewGameCredits;
  Level = 0;
  LevelOutcome = LevelRunning;
  EnemyCount = 0;
}

bool BeginLevel() {
  Level += 1;
  // With five levels, the sixth call makes Level 6 and ends the game.
  if (Level > LevelCount) {
    Level = 0;
    return false;
  }
  SpawnLevelEnemies(LevelTable[Level]);
  StartShipForLevel();
  // Replaces the LevelCleared left by the level before, which would otherwise still be set when
  // RunPlay tests it.
  LevelOutcome = LevelRunning;
  OpenUpgradeScreen();
  StartSound(UpgradeScreenLoop, SoundFlagLoop);
  return true;
}

void RunUpgradeScreen() {
  do {
    UpgradeFrame();
  } while (UpgradeDone != 1);
}

void BeginPlay() {
  ReadyShipForPlay();
  SilenceSound(UpgradeScreenLoop);
}

void RunPlay() {
  do {
    PlayFrame();
  } while (LevelOutcome == LevelRunning);
}

void EndLevel() {
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  // QuitExit does not return, so only a cleared level reaches the reward.
  if (LevelOutcome != LevelCleared) QuitExit();
  // Level still names the level just played: clearing level 4 adds 5000.
  Credits += LevelTable[Level][RewardColumn];
  StartSound(LevelClearedSound, 0);
}

void RunGame() {
  NewGame();
  while (BeginLevel()) {
    RunUpgradeScreen();
    BeginPlay();
    RunPlay();
    EndLevel();
  }
}
