// Start-up: sound, window, containers and every asset, in a fixed order.
#pragma once

#include <cstdint>

// The steps of start-up, in their order.
enum class StartUpStep : int32_t {
  ClearState,      // the record zero, the lists freed; the game's is zero already
  SoundService,    // opened before any sound is rendered
  DrawingLayer,    // VXInit for the screen
  Window,          // and its GL context, before anything is caught
  WorldLists,      // the star, enemy and shot lists, empty
  LevelTable,
  Sounds,          // the ten sounds rendered and registered
  SpriteTextures,  // ship, shot and the two debris pictures
  FontLetters,
  EnemyTextures,
  ParticleLists,   // the spark and debris lists, empty
  Stars,           // StarList filled
};
constexpr int32_t StartUpStepCount = static_cast<int32_t>(StartUpStep::Stars) + 1;
inline constexpr const char *StartUpStepNames[StartUpStepCount] = {
    "clear_state",     "sound_service", "drawing_layer",  "window",         "world_lists", "level_table",
    "sounds",          "sprite_textures", "font_letters", "enemy_textures", "particle_lists", "stars",
};

// The game's start-up: every step from SoundService on.
void StartUp();

// Called before each step, which runs when it returns true: tests and
// benchmarks time the steps, leave out the window or the sound, or do
// something of their own before one of them. The game sets none.
using StartUpHook = bool (*)(StartUpStep step);
// Every step, ClearState first, each when the hook lets it.
void StartUp(StartUpHook beforeStep);

// A clean game without window, sound or assets: the steps that make the
// record and its containers (ClearState, the lists, the level table), so
// every value of the record is zero, the lists are there and empty and
// LevelTable is filled. Tests, replays and benchmarks start from here.
void ResetGameState();
