/*
 * Updates the world under a view that turns with the ship, and draws the status bar with whatever
 * plotter state the caller has set.
 */
#include "game/view.h"

#include "base/state.h"
#include "gfx/font.h"
#include "gfx/vexlin.h"
#include "world/enemies.h"
#include "world/particles.h"
#include "world/radar.h"
#include "world/shots.h"
#include "world/stars.h"

namespace {

constexpr int32_t StatusLetterSize = 16;

void DrawStatusText(const char *label, int32_t value, int32_t x) {
  char text[NumberTextRoom];
  DrawText(LabelAndNumber(text, label, value), x, 1, StatusLetterSize, StatusLetterSize, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void WorldPass() {
  // Paired with the load at the end, so the caller's plotter state outlives the world view.
  VXPlotterSave();
  SetWorldView();
  UpdateStars();
  UpdateEnemies();
  UpdateShots();
  UpdateSparks();
  UpdateDebris();
  DrawEnemyRadar();
  DrawShotRadar();
  VXPlotterLoad();
}

void SetWorldView() {
  VXPlotterReset();
  VXPlotterMove(ViewCentreX, ViewCentreY, 0.0f);
  // Turned after the move, so the world pivots on the view centre.
  VXPlotterRotateZ(ShipAngle);
}

void DrawStatusBar() {
  VXRect2D(0, 0, 800, 20, 0.5f, 0.3f, 0.4f, 0.5f);
  DrawStatusText("SCORE:", Score, 10);
  DrawStatusText("ENEMYS:", EnemyCount, 300);
  DrawStatusText("LEVEL:", Level, 650);
}
