#include "world/shots.h"

#include <cmath>

#include "gfx/vexlin.h"
#include "sound/sound_ids.h"
#include "world/enemies.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

constexpr float ShotLife = 60.0f;
constexpr float ShotSpeed = 6.0f;
constexpr float ShotSpriteSize = 16.0f;

// Offsets in degrees from straight ahead, in the order the shots are added.
struct Volley {
  int32_t shots;
  float offsets[5];
};

constexpr Volley WeaponPatterns[] = {
    {1, {0.0f}},
    {2, {10.0f, -10.0f}},
    {3, {15.0f, -15.0f, 0.0f}},
    {4, {25.0f, -25.0f, 5.0f, -5.0f}},
    {5, {15.0f, -15.0f, 0.0f, 65.0f, -65.0f}},
};
constexpr int32_t WeaponPatternCount = static_cast<int32_t>(sizeof(WeaponPatterns) / sizeof(WeaponPatterns[0]));

// The sparks one hit throws.
struct SparkBurst {
  int32_t sparks;
  float life;
  float alpha;
  float fade;
  int32_t speedHalfSteps;  // each velocity is (R(2 * half) - half) / divisor
  float speedDivisor;
  float red;
  float green;
  float blue;
};

constexpr SparkBurst HitSparks = {4, 50.0f, 1.0f, 0.01f, 5, 15.0f, 1.0f, 0.8f, 0.7f};

float SparkSpeed() {
  return static_cast<float>(CentredRandom(HitSparks.speedHalfSteps)) / HitSparks.speedDivisor;
}

// Random numbers per spark: vy, then vx.
void ThrowSparks(float x, float y) {
  for (int32_t i = 0; i < HitSparks.sparks; i++) {
    const float vy = SparkSpeed();
    const float vx = SparkSpeed();
    SpawnSpark(x, y, HitSparks.life, HitSparks.alpha, HitSparks.fade, vx, vy, HitSparks.red, HitSparks.green,
               HitSparks.blue);
  }
}

// Every enemy the shot touches loses a hit point; the enemies themselves
// are destroyed by the next UpdateEnemies.
bool HitEnemies(const Shot &shot) {
  const int32_t x = RoundToInt(shot.x);
  const int32_t y = RoundToInt(shot.y);
  bool hit = false;
  EnemyList->Reset();
  while (Enemy *enemy = NextRecord<Enemy>(EnemyList)) {
    if (!WithinRadius(x, y, RoundToInt(enemy->x), RoundToInt(enemy->y), RoundToInt(enemy->radius))) continue;
    enemy->hitPoints--;
    ThrowSparks(shot.x, shot.y);
    hit = true;
    WorldStartSound(ShotHitSound, 0);
  }
  return hit;
}

}  // namespace

void FireWeapon(int32_t pattern) {
  if (pattern < 0 || pattern >= WeaponPatternCount) return;
  const Volley &volley = WeaponPatterns[pattern];
  for (int32_t i = 0; i < volley.shots; i++) {
    const float direction = -ShipAngle + volley.offsets[i];
    Shot *shot = AddRecord<Shot>(ShotList);
    shot->life = ShotLife;
    shot->rotation = direction;
    const float radians = Radians(direction - QuarterTurn);
    shot->vx = std::cos(radians) * ShotSpeed;
    shot->vy = std::sin(radians) * ShotSpeed;
  }
}

void UpdateShots() {
  const float frame = FrameFactor;
  // A shot is pushed one unit per 1/60 s against the heading, whatever the speed.
  const ShipStep step = StepFor(CurrentHeading(), 1.0f);
  ShotList->Reset();
  while (Shot *shot = NextRecord<Shot>(ShotList)) {
    MoveWithShip(step, shot->x, shot->y);
    shot->x = shot->x + shot->vx * frame;
    shot->y = shot->y + shot->vy * frame;
    shot->life = shot->life - frame;
    bool spent = shot->life < 0.0f;
    if (HitEnemies(*shot)) spent = true;
    VXDrawSprite(ShotTexture, shot->x, shot->y, shot->rotation, ShotSpriteSize, ShotSpriteSize, 1.0f);
    if (spent) ShotList->DeleteCurrent();
  }
}
