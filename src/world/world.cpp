#include "world/world.h"

#include "base/random.h"
#include "sound/sound_service.h"

SoundStarter WorldStartSound = StartSound;

namespace {

float WrapAxis(float value) {
  if (value > WorldHalfEdge) value = value - WorldEdge;
  if (value < -WorldHalfEdge) value = value + WorldEdge;
  return value;
}

void ClearList(EntityList *list) {
  list->Reset();
  while (list->Next() != nullptr) list->DeleteCurrent();
}

}  // namespace

int32_t CentredRandom(int32_t half) { return Random(2 * half) - half; }

int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Differences in 64 bits, so no pair of 32-bit points can overflow.
  const float dx = static_cast<float>(static_cast<int64_t>(x1) - x2);
  const float dy = static_cast<float>(static_cast<int64_t>(y1) - y2);
  return RoundToInt(std::sqrt(dx * dx + dy * dy));
}

// Rounding is monotonic at every step of Distance, so a pair apart by at
// least the radius on one axis is at least that far apart in all: the sum
// of squares cannot round below the radius squared, which is exact for
// radii below 4096.
bool WithinRadius(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius) {
  constexpr int32_t ExactRadiusLimit = 4096;
  if (radius <= 0) return false;
  if (radius < ExactRadiusLimit) {
    const int64_t dx = static_cast<int64_t>(x1) - x2;
    const int64_t dy = static_cast<int64_t>(y1) - y2;
    if (dx >= radius || -dx >= radius || dy >= radius || -dy >= radius) return false;
  }
  return Distance(x1, y1, x2, y2) < radius;
}

ShipHeading CurrentHeading() {
  const float radians = Radians(ShipAngle - QuarterTurn);
  return {std::cos(radians), std::sin(radians)};
}

void WrapWorld(float &x, float &y) {
  x = WrapAxis(x);
  y = WrapAxis(y);
}

void ClearEnemies() {
  ClearList(EnemyList);
  EnemyCount = 0;
}

void ClearShots() { ClearList(ShotList); }
void ClearSparks() { ClearList(SparkList); }
void ClearDebris() { ClearList(DebrisList); }
