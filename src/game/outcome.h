// How a level ends: the values of LevelOutcome. Play sets them (Escape in
// flight.cpp, the end-of-level test in play.cpp) and the level flow reads
// them after each frame, so every screen can name them without the flow.
#pragma once

#include <cstdint>

enum LevelOutcomeValue : int32_t {
  LevelRunning = 0,
  LevelCleared = 1,  // EnemyCount reached 0
  LevelQuit = 2,     // Escape in play
};
