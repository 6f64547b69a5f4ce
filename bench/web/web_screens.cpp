// The browser benchmark's page program: the game's own start-up, then one
// screen for ever, each frame flipped and handed to the browser as the game
// does it. The screen comes from the page address: ?title, ?upgrade (of
// level 1) or ?level5 (play of level 5, 55 enemies at the start, the ship
// firing all the time). Not part of the game: bench/web_bench.js loads it.
#include <emscripten.h>

#include <cstring>

#include "base/random.h"
#include "base/state.h"
#include "game/levels.h"
#include "game/play.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/upgrade.h"

namespace {

EM_JS(int, ScreenAsked, (), {
  var q = location.search;
  return q === '?upgrade' ? 1 : q === '?level5' ? 2 : 0;
});

}  // namespace

int main() {
  StartUp();
  SeedRandom(1);
  const int screen = ScreenAsked();
  if (screen == 0) {
    for (;;) TitleFrame();
  }
  NewGame();
  if (screen == 2) Level = LevelCount - 1;
  BeginLevel();
  if (screen == 1) {
    for (;;) UpgradeFrame();
  }
  BeginPlay();
  for (;;) {
    LevelOutcome = LevelRunning;
    SpaceHeld = 1;
    PlayFrame();
  }
}
