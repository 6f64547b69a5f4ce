#include "world/world.h"

#include "game/random.h"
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
