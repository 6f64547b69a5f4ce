/*
 * Spawns enemies from a table of types and, once per update, moves, draws and removes them.
 * SpawnEnemy copies a type's row into a new EnemyList record, so the update works from the record
 * and not the table. UpdateEnemies walks the list with its single cursor, and a kill inside that
 * walk deletes the record, then adds its children through SpawnEnemy and its debris. EnemyCount
 * and Score change along with the list, so records should come and go through these routines.
 */
#include "world/enemies.h"

#include "base/random.h"
#include "gfx/vexlin.h"
#include "sound/sound_ids.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

constexpr int32_t FullTurn = 360;
constexpr int32_t SpinHalfSteps = 10;   // spin (R(20) - 10) / divisor
constexpr int32_t DriftHalfSteps = 5;   // drift (R(10) - 5) / 5 on each axis
constexpr float DriftDivisor = 5.0f;

// Indexes into EnemyTextures: the rock picture and the orb.
constexpr int32_t RockSprite = 1;
constexpr int32_t OrbSprite = 5;

struct EnemyTypeRow {
  int32_t sprite;
  float size;
  int32_t motion;
  float spinDivisor;
  // Decides whether a velocity is drawn at spawn, while motion decides whether it is applied; a
  // drifting type needs both.
  bool drifts;
  float radius;
  int32_t hitPoints;
  int32_t splitKind;
  int32_t points;
};

// Row k is type k; NoEnemy's row is never read.
constexpr EnemyTypeRow EnemyTypes[] = {
    {0, 0.0f, 0, 1.0f, false, 0.0f, 0, BurstIntoDebris, 0},
    {RockSprite, 60.0f, EnemySpinAndDrift, 10.0f, true, 30.0f, 3, SplitIntoMediumRocks, 10},
    {RockSprite, 40.0f, EnemySpinAndDrift, 10.0f, true, 20.0f, 2, SplitIntoSmallRocks, 10},
    {RockSprite, 30.0f, EnemySpinAndDrift, 10.0f, true, 15.0f, 1, BurstIntoDebris, 10},
    {OrbSprite, 40.0f, EnemySpinInPlace, 5.0f, false, 20.0f, 4, BurstIntoDebris, 10},
};
static_assert(sizeof(EnemyTypes) / sizeof(EnemyTypes[0]) == EnemyTypeCount, "a row for every enemy type");

// What a destroyed enemy leaves, by its splitKind.
struct Breakup {
  int32_t childType;
  int32_t children;
  int32_t pieces;
  float life;
  float size;
  float alpha;
  float alphaStep;
  // An address, so the table can be constant while the texture number is read as each piece is
  // thrown.
  const int32_t *texture;
};

// Row k is SplitKind k.
constexpr Breakup Breakups[] = {
    {NoEnemy, 0, 6, 70.0f, 40.0f, 0.8f, -0.03f, &DebrisTextureB},
    {MediumRock, 2, 4, 70.0f, 50.0f, 0.6f, -0.01f, &DebrisTextureA},
    {SmallRock, 2, 4, 70.0f, 50.0f, 0.6f, -0.01f, &DebrisTextureA},
};
constexpr int32_t BreakupCount = static_cast<int32_t>(sizeof(Breakups) / sizeof(Breakups[0]));
// Names the last split kind, so a kind added after it needs a new row and a change here.
static_assert(BreakupCount == SplitIntoSmallRocks + 1, "a row for every split kind");
constexpr int32_t DebrisSpread = 15;  // pieces land within +-15 of the enemy
constexpr float DebrisSpinDivisor = 10.0f;

// With half 10 and divisor 5, whole numbers from -10 to 10 become -2 to 2 in steps of 0.2.
float RandomSteps(int32_t half, float divisor) { return static_cast<float>(CentredRandom(half)) / divisor; }

void OwnMotion(Enemy &enemy, float frame) {
  if (enemy.motion != EnemySpinInPlace && enemy.motion != EnemySpinAndDrift) return;
  enemy.angle = enemy.angle + enemy.spin * frame;
  if (enemy.motion != EnemySpinAndDrift) return;
  enemy.x = enemy.x + enemy.vx * frame;
  enemy.y = enemy.y + enemy.vy * frame;
}

// The ship is a point at the origin and the test is strict: at radius 30 a rounded distance of 29
// touches, 30 does not.
bool TouchesShip(const Enemy &enemy) {
  return WithinRadius(0, 0, RoundToInt(enemy.x), RoundToInt(enemy.y), RoundToInt(enemy.radius));
}

// Random numbers per piece: spin, then the y offset, then the x offset.
void ThrowDebris(const Breakup &breakup, float x, float y) {
  for (int32_t i = 0; i < breakup.pieces; i++) {
    const float spin = RandomSteps(SpinHalfSteps, DebrisSpinDivisor);
    const float pieceY = y + static_cast<float>(CentredRandom(DebrisSpread));
    const float pieceX = x + static_cast<float>(CentredRandom(DebrisSpread));
    SpawnDebris(pieceX, pieceY, breakup.life, breakup.size, breakup.alpha, breakup.alphaStep, 0.0f, 0.0f,
                *breakup.texture, spin);
  }
}

// The children go where the destroyed enemy was in the list, right after
// the cursor, so this walk does not reach them.
void BreakUp(int32_t splitKind, float x, float y) {
  if (splitKind < 0 || splitKind >= BreakupCount) return;
  const Breakup &breakup = Breakups[splitKind];
  // Both children start on the same rounded point and part only through their own random drift.
  for (int32_t i = 0; i < breakup.children; i++) SpawnEnemy(breakup.childType, RoundToInt(x), RoundToInt(y));
  ThrowDebris(breakup, x, y);
}

// The enemy must be the list's current record. Its fields are copied out first because deletion
// frees the node, which the first child may then reuse.
void DestroyCurrent(const Enemy &enemy) {
  WorldStartSound(EnemyDestroyedSound, 0);
  const float x = enemy.x;
  const float y = enemy.y;
  const int32_t splitKind = enemy.splitKind;
  Score += enemy.points;
  EnemyCount--;
  EnemyList->DeleteCurrent();
  BreakUp(splitKind, x, y);
}

}  // namespace

void SpawnEnemy(int32_t type, int32_t x, int32_t y) {
  if (type < LargeRock || type >= EnemyTypeCount) return;
  const EnemyTypeRow &kind = EnemyTypes[type];
  Enemy *enemy = AddRecord<Enemy>(EnemyList);
  enemy->x = static_cast<float>(x);
  enemy->y = static_cast<float>(y);
  EnemyCount++;
  enemy->angle = static_cast<float>(Random(FullTurn));
  enemy->spin = RandomSteps(SpinHalfSteps, kind.spinDivisor);
  // Without drift, vx and vy stay at the record's zero fill and two fewer random numbers are
  // drawn.
  if (kind.drifts) {
    enemy->vx = RandomSteps(DriftHalfSteps, DriftDivisor);
    enemy->vy = RandomSteps(DriftHalfSteps, DriftDivisor);
  }
  enemy->sprite = kind.sprite;
  enemy->size = kind.size;
  enemy->motion = kind.motion;
  enemy->splitKind = kind.splitKind;
  enemy->radius = kind.radius;
  enemy->hitPoints = kind.hitPoints;
  enemy->points = kind.points;
}

void UpdateEnemies() {
  const float frame = FrameFactor;
  const ShipStep step = StepFor(CurrentHeading(), ShipSpeed);
  EnemyList->Reset();
  while (Enemy *enemy = NextRecord<Enemy>(EnemyList)) {
    MoveWithShip(step, enemy->x, enemy->y);
    OwnMotion(*enemy, frame);
    WrapWorld(enemy->x, enemy->y);
    VXDrawSprite(EnemyTextures[enemy->sprite], enemy->x, enemy->y, enemy->angle, enemy->size, enemy->size, 1.0f);
    // Stays last in the loop, since the record is gone after a kill. A large rock starts at 3 hit
    // points, so the fourth hit takes it to -1 and destroys it.
    if (TouchesShip(*enemy) || enemy->hitPoints < 0) DestroyCurrent(*enemy);
  }
}
