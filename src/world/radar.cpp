#include "world/radar.h"

#include "gfx/vexlin.h"
#include "world/enemies.h"
#include "world/shots.h"
#include "world/world.h"

namespace {

// Enemies at 1/8 fit the world square in +-125 around the ship; shots,
// which never fly far, are shown at 1/5.
struct RadarDots {
  float scale;
  float size;
  float red;
  float green;
  float blue;
};

constexpr RadarDots EnemyDots = {8.0f, 3.0f, 1.0f, 1.0f, 0.5f};
constexpr RadarDots ShotDots = {5.0f, 2.0f, 1.0f, 0.1f, 0.1f};

// Every record starts with x then y; size and colour are set for each dot
// and left as they are.
template <typename Record>
void DrawDots(EntityList *list, const RadarDots &dots) {
  list->Reset();
  while (const Record *record = NextRecord<Record>(list)) {
    VXPlotSize(dots.size);
    VXDrawingRGB(dots.red, dots.green, dots.blue, 1.0f);
    VXPlot2D(RoundToInt(record->x / dots.scale), RoundToInt(record->y / dots.scale));
  }
}

}  // namespace

void DrawEnemyRadar() { DrawDots<Enemy>(EnemyList, EnemyDots); }
void DrawShotRadar() { DrawDots<Shot>(ShotList, ShotDots); }
