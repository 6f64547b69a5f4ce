#include <cmath>

#include "world_fixture.h"

namespace {

class Enemies : public WorldTest {};

// What SpawnEnemy gives each type.
struct TypeCase {
  int32_t type;
  int32_t sprite;
  float size;
  int32_t motion;
  float spinDivisor;
  bool drifts;
  float radius;
  int32_t hitPoints;
  int32_t splitKind;
};

const TypeCase TypeCases[] = {
    {1, 1, 60.0f, 7, 10.0f, true, 30.0f, 3, 1},
    {2, 1, 40.0f, 7, 10.0f, true, 20.0f, 2, 2},
    {3, 1, 30.0f, 7, 10.0f, true, 15.0f, 1, 0},
    {4, 5, 40.0f, 2, 5.0f, false, 20.0f, 4, 0},
};

// The random numbers come in the order angle, spin, then vx and vy for the
// drifting types.
TEST_F(Enemies, SpawnFillsTheTypeRow) {
  for (const TypeCase &c : TypeCases) {
    SCOPED_TRACE(c.type);
    for (uint64_t seed = 1; seed <= 50; seed++) {
      SeedRandom(seed);
      const int32_t count = EnemyCount;
      SpawnEnemy(c.type, -12, 34);
      const Enemy *enemy = static_cast<const Enemy *>(EnemyList->Current());
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(EnemyCount, count + 1);
      SeedRandom(seed);
      const float angle = static_cast<float>(Random(360));
      const float spin = static_cast<float>(Random(20) - 10) / c.spinDivisor;
      const float vx = c.drifts ? static_cast<float>(Random(10) - 5) / 5.0f : 0.0f;
      const float vy = c.drifts ? static_cast<float>(Random(10) - 5) / 5.0f : 0.0f;
      EXPECT_EQ(enemy->x, -12.0f);
      EXPECT_EQ(enemy->y, 34.0f);
      EXPECT_EQ(enemy->angle, angle);
      EXPECT_EQ(enemy->spin, spin);
      EXPECT_EQ(enemy->vx, vx);
      EXPECT_EQ(enemy->vy, vy);
      EXPECT_EQ(enemy->sprite, c.sprite);
      EXPECT_EQ(enemy->size, c.size);
      EXPECT_EQ(enemy->motion, c.motion);
      EXPECT_EQ(enemy->radius, c.radius);
      EXPECT_EQ(enemy->hitPoints, c.hitPoints);
      EXPECT_EQ(enemy->splitKind, c.splitKind);
      EXPECT_EQ(enemy->points, 10);
    }
  }
}

// The first number past the enemy types: no type, however many there are.
constexpr int32_t NoSuchEnemyType = EnemyTypeCount;

TEST_F(Enemies, UnknownTypesAddNothing) {
  for (int32_t type : {int32_t{NoEnemy}, NoSuchEnemyType, NoSuchEnemyType + 95, -1, INT32_MIN, INT32_MAX})
    SpawnEnemy(type, 0, 0);
  EXPECT_EQ(EnemyList->Count(), 0);
  EXPECT_EQ(EnemyCount, 0);
}

// Hits are real shots placed on the enemy; the enemy dies in the
// UpdateEnemies after the hit that takes it below zero.
TEST_F(Enemies, HitsNeededPerType) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 4}, {2, 3}, {3, 2}, {4, 5}};
  for (const auto &[type, hits] : cases) {
    SCOPED_TRACE(type);
    PlaceEnemy(type, 300.0f, -200.0f)->spin = 0.0f;
    for (int32_t hit = 1; hit <= hits; hit++) {
      UpdateEnemies();
      ASSERT_EQ(EnemyList->Count(), 1) << "destroyed before hit " << hit;
      PlaceShot(300.0f, -201.0f, 0.0f, 0.0f);  // the ship-motion step takes it to the enemy
      UpdateShots();
      ASSERT_EQ(ShotList->Count(), 0);
    }
    StartedSounds().clear();
    UpdateEnemies();
    EXPECT_EQ(StartedSounds(), (std::vector<std::pair<int32_t, int32_t>>{{EnemyDestroyedSound, 0}}));
    ClearEnemies();
    ClearDebris();
    ClearSparks();
  }
}

// Rounded distance from the ship against the rounded radius: equal is no
// contact, one unit closer is.
struct ContactCase {
  int32_t type;
  float x, y;
  bool destroyed;
};

TEST_F(Enemies, ShipContactBoundary) {
  const ContactCase cases[] = {
      {3, 15.0f, 0.0f, false},  {3, 14.0f, 0.0f, true},  {3, 14.5f, 0.0f, true},   // 14.5 rounds to 14
      {3, 15.5f, 0.0f, false},  {3, 0.0f, -15.4f, false}, {3, -9.0f, 12.0f, false},  // 9-12-15
      {3, -9.0f, 11.0f, true},  {1, 18.0f, 24.0f, false}, {1, 18.0f, 23.0f, true},
      {2, 0.0f, 20.0f, false},  {2, 0.0f, 19.0f, true},   {4, -20.0f, 0.0f, false},
      {4, -19.0f, 0.0f, true},  {4, 0.0f, 0.0f, true},   {3, 14.6f, 0.0f, false},  // 14.6 rounds to 15
  };
  for (const ContactCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << "," << c.y);
    PlaceEnemy(c.type, c.x, c.y);
    EnemyCount = 1;
    UpdateEnemies();
    EXPECT_EQ(Score, c.destroyed ? 10 : 0);
    EXPECT_EQ(StartedSounds().size(), c.destroyed ? 1u : 0u);
    ClearEnemies();
    ClearDebris();
    Score = 0;
    StartedSounds().clear();
  }
}

// Contact is tested where the enemy is after this update's drift: one unit
// outside the radius drifting in stays, on the radius drifting in goes.
TEST_F(Enemies, ShipContactAfterTheDrift) {
  const std::pair<float, bool> cases[] = {{16.0f, false}, {15.0f, true}};
  for (const auto &[x, destroyed] : cases) {
    SCOPED_TRACE(x);
    PlaceEnemy(SmallRock, x, 0.0f)->vx = -1.0f;
    EnemyCount = 1;
    UpdateEnemies();
    EXPECT_EQ(EnemyCount, destroyed ? 0 : 1);
    EXPECT_EQ(CallsNamed("VXDrawSprite").at(0).args[1], x - 1.0f);
    ClearEnemies();
    ClearDebris();
    VXClearRecording();
  }
}

// What a destroyed enemy leaves, by type. Random numbers: each child's
// own four (or two), then per piece of debris spin, y offset, x offset.
struct BreakupCase {
  int32_t type;
  int32_t childType;  // 0: none
  int32_t pieces;
  int32_t texture;
  float size, alpha, alphaStep;
};

TEST_F(Enemies, DestructionLeavesChildrenAndDebris) {
  const BreakupCase cases[] = {
      {1, 2, 4, TestDebrisTextureA, 50.0f, 0.6f, -0.01f},
      {2, 3, 4, TestDebrisTextureA, 50.0f, 0.6f, -0.01f},
      {3, 0, 6, TestDebrisTextureB, 40.0f, 0.8f, -0.03f},
      {4, 0, 6, TestDebrisTextureB, 40.0f, 0.8f, -0.03f},
  };
  for (const BreakupCase &c : cases) {
    SCOPED_TRACE(c.type);
    Enemy *enemy = PlaceEnemy(c.type, 101.5f, -200.5f);
    enemy->hitPoints = -1;
    PlaceEnemy(Orb, 900.0f, 900.0f);  // a bystander
    EnemyCount = 2;
    Score = 40;
    SeedRandom(7 + c.type);
    UpdateEnemies();

    EXPECT_EQ(Score, 50);
    EXPECT_EQ(StartedSounds(), (std::vector<std::pair<int32_t, int32_t>>{{EnemyDestroyedSound, 0}}));
    const int32_t children = c.childType != 0 ? 2 : 0;
    EXPECT_EQ(EnemyCount, 1 + children);
    const std::vector<Enemy *> enemies = Records<Enemy>(EnemyList);
    ASSERT_EQ(enemies.size(), static_cast<size_t>(1 + children));

    SeedRandom(7 + c.type);
    for (int32_t i = 0; i < children; i++) {
      const Enemy *child = enemies[i];
      // At the parent's rounded position, halves to even.
      EXPECT_EQ(child->x, 102.0f);
      EXPECT_EQ(child->y, -200.0f);
      EXPECT_EQ(child->hitPoints, c.childType == 2 ? 2 : 1);
      EXPECT_EQ(child->size, c.childType == 2 ? 40.0f : 30.0f);
      EXPECT_EQ(child->angle, static_cast<float>(Random(360)));
      EXPECT_EQ(child->spin, static_cast<float>(Random(20) - 10) / 10.0f);
      EXPECT_EQ(child->vx, static_cast<float>(Random(10) - 5) / 5.0f);
      EXPECT_EQ(child->vy, static_cast<float>(Random(10) - 5) / 5.0f);
    }
    EXPECT_EQ(enemies.back()->x, 900.0f);

    const std::vector<Debris *> pieces = Records<Debris>(DebrisList);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(c.pieces));
    for (const Debris *piece : pieces) {
      const float spin = static_cast<float>(Random(20) - 10) / 10.0f;
      const float y = -200.5f + static_cast<float>(Random(30) - 15);
      const float x = 101.5f + static_cast<float>(Random(30) - 15);
      EXPECT_EQ(piece->x, x);
      EXPECT_EQ(piece->y, y);
      EXPECT_EQ(piece->spin, spin);
      EXPECT_EQ(piece->texture, c.texture);
      EXPECT_EQ(piece->life, 70.0f);
      EXPECT_EQ(piece->size, c.size);
      EXPECT_EQ(piece->alpha, c.alpha);
      EXPECT_EQ(piece->alphaStep, c.alphaStep);
      EXPECT_EQ(piece->vx, 0.0f);
      EXPECT_EQ(piece->vy, 0.0f);
      EXPECT_EQ(piece->angle, 0.0f);
    }
    ClearEnemies();
    ClearDebris();
    StartedSounds().clear();
  }
}

// The children of the first enemy take its place at the front; the walk
// goes on with the second enemy and neither moves nor draws the children.
TEST_F(Enemies, ChildrenGoToTheFrontAndTheWalkGoesOn) {
  Enemy *first = PlaceEnemy(LargeRock, 200.0f, 200.0f);
  first->hitPoints = -1;
  Enemy *second = PlaceEnemy(SmallRock, -300.0f, 400.0f);
  Enemy *third = PlaceEnemy(Orb, 500.0f, -600.0f);
  EnemyCount = 3;
  ShipSpeed = 1.0f;  // everything the walk visits moves one unit down
  UpdateEnemies();

  EXPECT_EQ(EnemyCount, 4);
  const std::vector<Enemy *> enemies = Records<Enemy>(EnemyList);
  ASSERT_EQ(enemies.size(), 4u);
  EXPECT_EQ(enemies[2], second);
  EXPECT_EQ(enemies[3], third);
  for (int32_t i = 0; i < 2; i++) {
    EXPECT_EQ(enemies[i]->radius, 20.0f);
    EXPECT_EQ(enemies[i]->x, 200.0f);
    EXPECT_EQ(enemies[i]->y, 201.0f);
  }
  EXPECT_FLOAT_EQ(second->y, 401.0f);
  EXPECT_FLOAT_EQ(third->y, -599.0f);
  // The parent, the second and the third were drawn; the children were not.
  const std::vector<VXCall> sprites = CallsNamed("VXDrawSprite");
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[1].args[2], 401.0);
  EXPECT_EQ(sprites[2].args[2], -599.0);
}

// Own motion by motion mode: 2 spins, 7 spins and drifts, anything else neither.
TEST_F(Enemies, OwnMotionByMode) {
  struct MotionCase {
    int32_t motion;
    bool spins, drifts;
  };
  const MotionCase cases[] = {
      {EnemySpinInPlace, true, false}, {EnemySpinAndDrift, true, true}, {0, false, false}, {3, false, false}};
  FrameFactor = 2.0f;
  for (const MotionCase &c : cases) {
    SCOPED_TRACE(c.motion);
    Enemy *enemy = PlaceEnemy(Orb, 100.0f, 100.0f);
    enemy->motion = c.motion;
    enemy->angle = 10.0f;
    enemy->spin = 1.5f;
    enemy->vx = 0.5f;
    enemy->vy = -0.25f;
    UpdateEnemies();
    EXPECT_EQ(enemy->angle, c.spins ? 13.0f : 10.0f);
    EXPECT_EQ(enemy->x, c.drifts ? 101.0f : 100.0f);
    EXPECT_EQ(enemy->y, c.drifts ? 99.5f : 100.0f);
    ClearEnemies();
  }
}

// Type 4 keeps its place on the world: only the ship's motion moves it.
TEST_F(Enemies, TypeFourNeverDrifts) {
  for (uint64_t seed = 1; seed <= 20; seed++) {
    SeedRandom(seed);
    SpawnEnemy(Orb, 250, -250);
  }
  std::vector<float> angles;
  for (const Enemy *enemy : Records<Enemy>(EnemyList)) angles.push_back(enemy->angle);
  for (int32_t frame = 0; frame < 100; frame++) UpdateEnemies();
  ShipAngle = 90.0f;
  ShipSpeed = 1.0f;
  UpdateEnemies();
  size_t i = 0;
  for (const Enemy *enemy : Records<Enemy>(EnemyList)) {
    EXPECT_FLOAT_EQ(enemy->x, 251.0f);
    EXPECT_FLOAT_EQ(enemy->y, -250.0f);
    EXPECT_NEAR(enemy->angle, angles[i++] + 101 * enemy->spin, 1e-2f);
  }
}

TEST_F(Enemies, DriftingPastTheEdgeComesBackOnTheOtherSide) {
  Enemy *enemy = PlaceEnemy(SmallRock, 999.5f, 0.0f);
  enemy->vx = 1.0f;
  UpdateEnemies();
  EXPECT_EQ(enemy->x, -999.5f);
}

}  // namespace
