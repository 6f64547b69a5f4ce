// What the game-flow tests share: SDL's dummy video (so the event queue
// runs), a clock the test steps by hand, scripted events, and fresh state.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/state.h"
#include "game/startup.h"
#include "gfx/vexlin_record.h"
#include "world/enemies.h"
#include "world/entity_list.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/stars.h"
#include "world/world.h"

namespace testclock {
// The clock reads Now; tests move it.
inline int32_t Now = 0;
inline int32_t Read() { return Now; }
}  // namespace testclock

inline SDL_Event KeyEvent(Uint8 type, SDLKey key) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  return event;
}
inline SDL_Event KeyDown(SDLKey key) { return KeyEvent(SDL_KEYDOWN, key); }
inline SDL_Event KeyUp(SDLKey key) { return KeyEvent(SDL_KEYUP, key); }

inline SDL_Event MouseEvent(Uint8 type, Uint8 button) {
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = 400;
  event.button.y = 300;
  return event;
}
inline SDL_Event MouseDown(Uint8 button) { return MouseEvent(SDL_MOUSEBUTTONDOWN, button); }
inline SDL_Event MouseUp(Uint8 button) { return MouseEvent(SDL_MOUSEBUTTONUP, button); }

inline SDL_Event MouseMotion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.x = 10;
  event.motion.y = 20;
  return event;
}

inline SDL_Event QuitEvent() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

inline void Push(std::vector<SDL_Event> events) {
  for (SDL_Event &event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

inline int32_t CountCalls(const std::string &name) {
  int32_t count = 0;
  for (const VXCall &call : VXRecordedCalls()) count += call.name == name;
  return count;
}

// Font handles equal to their character codes, so the recorded texture of
// each letter tells which character was drawn.
inline void UseCharacterCodesAsLetters() {
  for (int32_t code = 0; code < FontLetterCount; code++) FontLetters[code] = code;
}

// The texts drawn with letters of the given height, in drawing order; a
// text is a run of letters each one letter width after the one before.
inline std::vector<std::string> TextsDrawn(double letterHeight) {
  std::vector<std::string> texts;
  double nextX = -1;
  for (const VXCall &call : VXRecordedCalls()) {
    if (call.name != "VXDrawTexture" || call.args[4] != letterHeight) continue;
    if (texts.empty() || call.args[1] != nextX) texts.emplace_back();
    texts.back() += static_cast<char>(call.args[0]);
    nextX = call.args[1] + call.args[3];
  }
  return texts;
}

inline std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const VXCall &call : VXRecordedCalls()) names.push_back(call.name);
  return names;
}

// Starts SDL's dummy video once per test program; each test starts with an
// empty queue, a cleared recording and a clean game (ResetGameState: the
// record zero, the lists empty, the level table filled).
class SdlEventTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void SetUp() override {
    DrainEvents();
    ResetGameState();
    testclock::Now = 0;
    SetClockSource(testclock::Read);
    VXClearRecording();
  }
  void TearDown() override {
    DrainEvents();
    SetClockSource(nullptr);
  }
};
