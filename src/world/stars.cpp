/*
 * Scatters the stars over the world square once, then on each update shifts them against the
 * ship's motion, folds them back into the square and plots them.
 */
#include "world/stars.h"

#include "base/random.h"
#include "gfx/vexlin.h"
#include "world/world.h"

namespace {

constexpr int32_t LargestStarSize = 3;

float RandomWorldCoordinate() { return static_cast<float>(CentredRandom(static_cast<int32_t>(WorldHalfEdge))); }

}  // namespace

void PopulateStars() {
  for (int32_t i = 0; i < StarCount; i++) {
    Star *star = AddRecord<Star>(StarList);
    star->x = RandomWorldCoordinate();
    star->y = RandomWorldCoordinate();
    // Random includes its bound, so Random(2) + 1 gives 1 to 3; a star of size 0 would never move
    // with the ship.
    star->size = Random(LargestStarSize - 1) + 1;
  }
}

void UpdateStars() {
  VXDrawingRGB(1.0f, 1.0f, 1.0f, 1.0f);
  const ShipHeading heading = CurrentHeading();
  StarList->Reset();
  while (Star *star = NextRecord<Star>(StarList)) {
    const float size = static_cast<float>(star->size);
    MoveWithShip(StepFor(heading, ShipSpeed, size), star->x, star->y);
    WrapWorld(star->x, star->y);
    VXPlotSize(size);
    VXPlot2D(RoundToInt(star->x), RoundToInt(star->y));
  }
}
