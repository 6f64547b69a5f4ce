// The ten sound presets of the game, as the program holds them: the base64
// text of each 98-byte block, the number it is registered and played under,
// and its name.
#pragma once

#include <cstdint>
#include <iterator>

#include "sound/sound_ids.h"

struct SoundPresetEntry {
  int32_t soundId;
  const char *name;
  const char *text;
};

// clang-format off
constexpr SoundPresetEntry GameSoundPresets[] = {
    {FireSound,            "FireSound",           "AAAAABSuBz/NzEw+UrievgrXIzxcj0I/XI8CvwAAAAAK1yM8AAAAAI/C9bxcj8I+XI/CPuxRuD0K16O9pHB9PwrXI7zNzMw9CtcjvY/C9byPwnW9j8J1PQrXozwK1yO8CwY="},
    {EnemyDestroyedSound,  "EnemyDestroyedSound", "AwAAAD0KVz4AAAAAcT2KvgAAAAAAAAAAAAAAADMzMz9cj0I+AAAAAAAAAAB7FC4+7FG4PY/CNT8AAAAApHB9PwAAAAAAAAAAAAAAAArXIz1cj0K+uB4FPwAAAAAAAAAACAE="},
    {ShotHitSound,         "ShotHitSound",        "AwAAAD0K1z4AAAAAXI/CvgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAK16M8AACAPgAAAAAAAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAI="},
    {SawBlipSound,         "SawBlipSound",        "AQAAAM3MTD/NzEw+uB4FvwAAAAAK1yM+7FE4PgAAAAAAAAAAAAAAAArXI72PwnU9zczMvQAAAAAAAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACwI="},
    {NoiseWarbleSound,     "NoiseWarbleSound",    "AwAAAM3MzD0AAAAAUrievgAAAAAAAAAAAAAAAHE9Cj/NzMw9AAAAAAAAAACuR2E+16PwPj0KVz4AAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAj8I1PwAAAAAAAAAACAM="},
    {SawClickSound,        "SawClickSound",       "AQAAAB+F6z4AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAADNzEw+CtcjPAAAAAAAAAAApHB9PwAAAADNzMw9AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAQ="},
    {SquareBeepSound,      "SquareBeepSound",     "AAAAALgehT4AAAAAAAAAAAAAAABxPQo/AAAAAAAAAAAAAAAAAAAAAAAAAAB7FC4+exQuPgAAAAAAAAAApHB9PwAAAADNzMw9AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAADgI="},
    {UpgradeScreenLoop,    "UpgradeScreenLoop",   "AAAAAFK4Hj8AAAAACtejvgrXIzxxPYq+AAAAAD0KFz9xPYq+FK5Hv1yPQr9SuJ4+pHC9vuxROD7D9Si/cT0KPwrXIzwAAAAAhevRvgrXIzwAAAAAUrgePxSuRz8zM3O/BAM="},
    {SineDropSound,        "SineDropSound",       "AgAAAArXYz/hehQ/cT2KvgAAAABcj8I+CtejPQAAAAAAAAAAAAAAAAAAAAAK1yM+rkfhPa5H4T0AAAAApHB9PwAAAABcj0I+AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAE="},
    {LevelClearedSound,    "LevelClearedSound",   "AQAAAFK4nj4AAAAAcT2KPgrXI70AAAAAAAAAAAAAAAAAAAAAAAAAAAAAgD6PwnW94XoUP65H4b4AAAAAUrhePwAAAAAK16M8AAAAAAAAAAAAAAAA7FG4PgAAAAAAAAAACwQ="},
};
// clang-format on
constexpr int32_t GameSoundCount = static_cast<int32_t>(std::size(GameSoundPresets));

// Row k - 1 is SoundId k, so GameSoundPreset finds a sound by its number.
constexpr bool PresetRowsFollowTheirIds() {
  for (int32_t row = 0; row < GameSoundCount; row++) {
    if (GameSoundPresets[row].soundId != row + 1) return false;
  }
  return true;
}
static_assert(PresetRowsFollowTheirIds(), "the presets stand in the order of their SoundId");

// Start-up renders them in this order; it matters because the noise sounds
// draw from the shared random source.
constexpr SoundId GameSoundRenderOrder[] = {
    FireSound,     SawBlipSound,    ShotHitSound,      NoiseWarbleSound, EnemyDestroyedSound,
    SawClickSound, SquareBeepSound, UpgradeScreenLoop, SineDropSound,    LevelClearedSound,
};
static_assert(std::size(GameSoundRenderOrder) == GameSoundCount, "start-up renders every sound once");

// The entry of a SoundId 1..GameSoundCount.
constexpr const SoundPresetEntry &GameSoundPreset(int32_t soundId) { return GameSoundPresets[soundId - 1]; }
