#include "game/play.h"

#include "base/clock.h"
#include "base/state.h"
#include "game/display.h"
#include "game/flight.h"
#include "game/frame.h"
#include "game/outcome.h"
#include "game/view.h"
#include "gfx/vexlin.h"

namespace {

constexpr float ShipSpriteSize = 32.0f;

}  // namespace

// After the events: the last kill in the frame that takes Escape still clears.
void TestLevelCleared() {
  if (EnemyCount == 0) LevelOutcome = LevelCleared;
}

void PlayFrame() {
  TimingStep();
  DrawBackground();
  WorldPass();
  ReadPlayEvents();
  FlyShip();
  TestLevelCleared();
  VXPlotterReset();
  VXDrawSprite(ShipTexture, ViewCentreX, ViewCentreY, 0.0f, ShipSpriteSize, ShipSpriteSize, 1.0f);
  DrawStatusBar();
  VXFlush();
  FlipDisplay();
  SleepMilliseconds(1);
}
