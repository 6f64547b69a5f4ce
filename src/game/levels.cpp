/*
 * Runs a whole game as a loop of levels: spawn, upgrade screen, play, clean-up and reward. The
 * steps talk through shared globals: the frame functions set UpgradeDone or LevelOutcome, and the
 * loops here stop on them. FillLevelTable must have run before BeginLevel reads a row, and
 * BeginLevel must reset both flags, or each loop would end after a single frame.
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
#include "sound/sound_service.h"
#include "world/enemies.h"
#include "world/world.h"

namespace {

constexpr int32_t UpgradeScreenLoop = 8;
constexpr int32_t LevelClearedSound = 10;
constexpr int32_t SpawnSpread = 750;  // enemies start within +-750 of the ship

// type, count for each of the five groups, then the reward in credits.
constexpr int32_t LevelRows[LastLevel][LevelTableColumns] = {
    {4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 25000},
    {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1000},
    {4, 40, 0, 0, 0, 0, 0, 0, 0, 0, 1000},
    {1, 5, 2, 5, 4, 15, 0, 0, 0, 0, 5000},
    {1, 15, 2, 15, 4, 25, 0, 0, 0, 0, 5000},
};

// Random includes its upper end, so 0..1500 shifts to -750..750.
int32_t SpawnCoordinate() { return Random(2 * SpawnSpread) - SpawnSpread; }

// Row 4 spawns 5 of type 1, 5 of type 2 and 15 of type 4; its two groups of type 0 are skipped.
void SpawnLevelEnemies(const int32_t *row) {
  for (int32_t group = 0; group < SpawnGroups; group++) {
    const int32_t type = row[2 * group];
    const int32_t count = row[2 * group + 1];
    if (type == 0) continue;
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
  for (int32_t level = 1; level <= LastLevel; level++) {
    std::copy(std::begin(LevelRows[level - 1]), std::end(LevelRows[level - 1]), LevelTable[level]);
  }
}

void NewGame() {
  Score = 0;
  AccelerationLevel = ReloadLevel = WeaponLevel = MaxSpeedLevel = TurnRateLevel = 4;
  Credits = 4;
  Level = 0;
  LevelOutcome = 0;
  EnemyCount = 0;
}

bool BeginLevel() {
  Level += 1;
  if (Level > LastLevel) {
    Level = 0;
    return false;
  }
  SpawnLevelEnemies(LevelTable[Level]);
  ShipSpeed = 0.1f;
  LevelOutcome = 0;
  // The upgrade screen's polls take key releases without clearing these flags, so a key held as
  // the last level ended would otherwise stay held.
  LeftHeld = RightHeld = UpHeld = DownHeld = SpaceHeld = 0;
  UpgradeDone = 0;
  StartSound(UpgradeScreenLoop, SoundFlagLoop);
  return true;
}

void RunUpgradeScreen() {
  do {
    UpgradeFrame();
  } while (UpgradeDone != 1);
}

void BeginPlay() {
  FireTimer = 0.0f;
  DeriveShipCharacteristics();
  SilenceSound(UpgradeScreenLoop);
}

void RunPlay() {
  do {
    PlayFrame();
  } while (LevelOutcome == 0);
}

void EndLevel() {
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  // QuitExit does not return, so only outcome 1 reaches the reward.
  if (LevelOutcome != 1) QuitExit();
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
