// The ten sound presets of the game, as the program holds them: the base64
// text of each 98-byte block, the number it is registered and played under,
// and its name.
#pragma once

#include <cstdint>

struct SoundPresetEntry {
  int32_t soundId;
  const char *name;
  const char *text;
};

constexpr int32_t GameSoundCount = 10;

// clang-format off
constexpr SoundPresetEntry GameSoundPresets[GameSoundCount] = {
    {1,  "FireSound",           "AAAAABSuBz/NzEw+UrievgrXIzxcj0I/XI8CvwAAAAAK1yM8AAAAAI/C9bxcj8I+XI/CPuxRuD0K16O9pHB9PwrXI7zNzMw9CtcjvY/C9byPwnW9j8J1PQrXozwK1yO8CwY="},
    {2,  "EnemyDestroyedSound", "AwAAAD0KVz4AAAAAcT2KvgAAAAAAAAAAAAAAADMzMz9cj0I+AAAAAAAAAAB7FC4+7FG4PY/CNT8AAAAApHB9PwAAAAAAAAAAAAAAAArXIz1cj0K+uB4FPwAAAAAAAAAACAE="},
    {3,  "ShotHitSound",        "AwAAAD0K1z4AAAAAXI/CvgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAK16M8AACAPgAAAAAAAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAI="},
    {4,  "SawBlipSound",        "AQAAAM3MTD/NzEw+uB4FvwAAAAAK1yM+7FE4PgAAAAAAAAAAAAAAAArXI72PwnU9zczMvQAAAAAAAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACwI="},
    {5,  "NoiseWarbleSound",    "AwAAAM3MzD0AAAAAUrievgAAAAAAAAAAAAAAAHE9Cj/NzMw9AAAAAAAAAACuR2E+16PwPj0KVz4AAAAApHB9PwAAAAAAAAAAAAAAAAAAAAAAAAAAj8I1PwAAAAAAAAAACAM="},
    {6,  "SawClickSound",       "AQAAAB+F6z4AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAADNzEw+CtcjPAAAAAAAAAAApHB9PwAAAADNzMw9AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAQ="},
    {7,  "SquareBeepSound",     "AAAAALgehT4AAAAAAAAAAAAAAABxPQo/AAAAAAAAAAAAAAAAAAAAAAAAAAB7FC4+exQuPgAAAAAAAAAApHB9PwAAAADNzMw9AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAADgI="},
    {8,  "UpgradeScreenLoop",   "AAAAAFK4Hj8AAAAACtejvgrXIzxxPYq+AAAAAD0KFz9xPYq+FK5Hv1yPQr9SuJ4+pHC9vuxROD7D9Si/cT0KPwrXIzwAAAAAhevRvgrXIzwAAAAAUrgePxSuRz8zM3O/BAM="},
    {9,  "SineDropSound",       "AgAAAArXYz/hehQ/cT2KvgAAAABcj8I+CtejPQAAAAAAAAAAAAAAAAAAAAAK1yM+rkfhPa5H4T0AAAAApHB9PwAAAABcj0I+AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAE="},
    {10, "LevelClearedSound",   "AQAAAFK4nj4AAAAAcT2KPgrXI70AAAAAAAAAAAAAAAAAAAAAAAAAAAAAgD6PwnW94XoUP65H4b4AAAAAUrhePwAAAAAK16M8AAAAAAAAAAAAAAAA7FG4PgAAAAAAAAAACwQ="},
};
// clang-format on

// Start-up renders them in this order; it matters because the noise sounds
// draw from the shared random source.
constexpr int32_t GameSoundRenderOrder[GameSoundCount] = {1, 4, 3, 5, 2, 6, 7, 8, 9, 10};

// The entry of a SoundId 1..10.
constexpr const SoundPresetEntry &GameSoundPreset(int32_t soundId) { return GameSoundPresets[soundId - 1]; }
