// The numbers the game's sounds are registered and played under, by what
// they mean. The presets behind them are data/sound_presets.h.
#pragma once

#include <cstdint>

enum SoundId : int32_t {
  FireSound = 1,            // each time the ship fires
  EnemyDestroyedSound = 2,  // an enemy destroyed, shot or touched
  ShotHitSound = 3,         // a shot hits an enemy
  SawBlipSound = 4,         // 4 to 7 and 9 are rendered but never played
  NoiseWarbleSound = 5,
  SawClickSound = 6,
  SquareBeepSound = 7,
  UpgradeScreenLoop = 8,    // looped while the upgrade screen shows
  SineDropSound = 9,
  LevelClearedSound = 10,   // once when a level is cleared
};
