#include <cmath>

#include "world_fixture.h"

namespace {

class Shots : public WorldTest {};

struct PatternCase {
  int32_t pattern;
  std::vector<float> offsets;  // in the order the shots are added
};

TEST_F(Shots, PatternsAddTheirVolleyInOrder) {
  const PatternCase cases[] = {
      {0, {0}},
      {1, {10, -10}},
      {2, {15, -15, 0}},
      {3, {25, -25, 5, -5}},
      {4, {15, -15, 0, 65, -65}},
      {5, {}},
      {-1, {}},
  };
  for (float angle : {0.0f, 30.0f, 247.5f}) {
    for (const PatternCase &c : cases) {
      SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " at " << angle);
      ShipAngle = angle;
      FireWeapon(c.pattern);
      const std::vector<Shot *> shots = Records<Shot>(ShotList);
      ASSERT_EQ(shots.size(), c.offsets.size());
      for (size_t i = 0; i < shots.size(); i++) {
        const float direction = -angle + c.offsets[i];
        const double radians = (direction - 90.0) * M_PI / 180.0;
        EXPECT_EQ(shots[i]->x, 0.0f);
        EXPECT_EQ(shots[i]->y, 0.0f);
        EXPECT_EQ(shots[i]->life, 60.0f);
        EXPECT_EQ(shots[i]->rotation, direction);
        EXPECT_NEAR(shots[i]->vx, 6.0 * std::cos(radians), 1e-5);
        EXPECT_NEAR(shots[i]->vy, 6.0 * std::sin(radians), 1e-5);
      }
      ClearShots();
    }
  }
  // The firing sound belongs to the caller.
  EXPECT_TRUE(StartedSounds().empty());
}

TEST_F(Shots, StraightShotAtHeadingZero) {
  FireWeapon(0);
  const Shot *shot = Records<Shot>(ShotList).at(0);
  EXPECT_NEAR(shot->vx, 0.0f, 1e-6f);
  EXPECT_EQ(shot->vy, -6.0f);
  EXPECT_EQ(shot->rotation, 0.0f);
}

// A shot that hits nothing lives 61 updates and ends 305 units ahead,
// whatever the ship's speed: 6 of its own minus 1 of the ship-motion step.
TEST_F(Shots, LifeAndRangeWhateverTheSpeed) {
  for (float speed : {0.0f, 3.0f, -2.0f}) {
    SCOPED_TRACE(speed);
    ShipSpeed = speed;
    FireWeapon(0);
    const Shot *shot = static_cast<const Shot *>(ShotList->Current());
    for (int32_t update = 1; update <= 60; update++) {
      UpdateShots();
      ASSERT_EQ(ShotList->Count(), 1) << "removed at update " << update;
      EXPECT_EQ(shot->life, 60.0f - static_cast<float>(update));
      EXPECT_EQ(shot->y, -5.0f * static_cast<float>(update));
    }
    VXClearRecording();
    UpdateShots();
    EXPECT_EQ(ShotList->Count(), 0);
    // Drawn in the update in which it is spent.
    const std::vector<VXCall> sprites = CallsNamed("VXDrawSprite");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].args[2], -305.0);
    EXPECT_NEAR(sprites[0].args[1], 0.0, 1e-4);
  }
}

// At heading 90 the ship-motion step is exactly one unit along x, so the
// shot's rounded position after the update is known to the unit.
struct HitCase {
  float dx, dy;  // the shot's place after its update, from the enemy
  bool hit;
};

TEST_F(Shots, HitNeedsADistanceBelowTheRadius) {
  const HitCase cases[] = {
      {15.0f, 0.0f, false}, {14.0f, 0.0f, true},  {0.0f, -15.0f, false}, {9.0f, 12.0f, false},
      {9.0f, 11.0f, true},  {14.5f, 0.0f, true},  {15.5f, 0.0f, false},  {-14.5f, 0.0f, true},
      {0.0f, 0.0f, true},   {-10.6f, 10.6f, false},  // 11, 11: 15.6 rounds to 16
  };
  ShipAngle = 90.0f;
  for (const HitCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    Enemy *enemy = PlaceEnemy(SmallRock, -40.0f, 60.0f);  // radius 15
    PlaceShot(-40.0f + c.dx - 1.0f, 60.0f + c.dy, 0.0f, 0.0f);
    UpdateShots();
    EXPECT_EQ(enemy->hitPoints, c.hit ? 0 : 1);
    EXPECT_EQ(ShotList->Count(), c.hit ? 0 : 1);
    EXPECT_EQ(SparkList->Count(), c.hit ? 4 : 0);
    EXPECT_EQ(StartedSounds().size(), c.hit ? 1u : 0u);
    ClearEnemies();
    ClearShots();
    ClearSparks();
    StartedSounds().clear();
  }
}

// The enemy's place is rounded to the nearest unit too, halves to even:
// -25.5 is -26, 14 from the shot; 24.5 is 24, 15 from it.
TEST_F(Shots, TheEnemysPlaceRoundsHalvesToEven) {
  struct Case {
    float enemyX, shotX;  // the shot's x after its update
    bool hit;
  };
  const Case cases[] = {{-25.5f, -40.0f, true}, {24.5f, 39.0f, false}};
  ShipAngle = 90.0f;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemyX << " and " << c.shotX);
    Enemy *enemy = PlaceEnemy(SmallRock, c.enemyX, 60.0f);  // radius 15
    PlaceShot(c.shotX - 1.0f, 60.0f, 0.0f, 0.0f);
    UpdateShots();
    EXPECT_EQ(enemy->hitPoints, c.hit ? 0 : 1);
    EXPECT_EQ(ShotList->Count(), c.hit ? 0 : 1);
    ClearEnemies();
    ClearShots();
    ClearSparks();
  }
}

// One shot on two overlapping enemies, next to a third it misses.
TEST_F(Shots, ShotTouchingTwoEnemiesHitsBoth) {
  Enemy *first = PlaceEnemy(LargeRock, 100.0f, 100.0f);
  Enemy *missed = PlaceEnemy(Orb, 300.0f, 100.0f);
  Enemy *second = PlaceEnemy(MediumRock, 110.0f, 100.0f);
  PlaceShot(104.5f, 101.0f, 0.0f, 0.0f);  // moves to (104.5, 102), drawn there
  SeedRandom(99);
  UpdateShots();

  EXPECT_EQ(first->hitPoints, 2);
  EXPECT_EQ(second->hitPoints, 1);
  EXPECT_EQ(missed->hitPoints, 4);
  EXPECT_EQ(StartedSounds(), (std::vector<std::pair<int32_t, int32_t>>{{ShotHitSound, 0}, {ShotHitSound, 0}}));
  EXPECT_EQ(ShotList->Count(), 0);
  EXPECT_EQ(CallsNamed("VXDrawSprite").size(), 1u);
  EXPECT_EQ(EnemyList->Count(), 3);

  // Eight sparks at the shot's place, vy drawn before vx for each.
  const std::vector<Spark *> sparks = Records<Spark>(SparkList);
  ASSERT_EQ(sparks.size(), 8u);
  SeedRandom(99);
  for (const Spark *spark : sparks) {
    const float vy = static_cast<float>(Random(10) - 5) / 15.0f;
    const float vx = static_cast<float>(Random(10) - 5) / 15.0f;
    EXPECT_EQ(spark->vx, vx);
    EXPECT_EQ(spark->vy, vy);
    EXPECT_FLOAT_EQ(spark->x, 104.5f);
    EXPECT_EQ(spark->y, 102.0f);
    EXPECT_EQ(spark->life, 50.0f);
    EXPECT_EQ(spark->alpha, 1.0f);
    EXPECT_EQ(spark->fade, 0.01f);
    EXPECT_EQ(spark->red, 1.0f);
    EXPECT_EQ(spark->green, 0.8f);
    EXPECT_EQ(spark->blue, 0.7f);
  }
}

// The hit test still runs for a shot whose life ran out this update.
TEST_F(Shots, ExpiringShotStillHits) {
  Enemy *enemy = PlaceEnemy(Orb, 0.0f, -100.0f);
  PlaceShot(0.0f, -101.0f, 0.0f, 0.0f, 0.5f);
  UpdateShots();
  EXPECT_EQ(enemy->hitPoints, 3);
  EXPECT_EQ(ShotList->Count(), 0);
}

// Hits are only counted here; the enemy is destroyed by UpdateEnemies.
TEST_F(Shots, EnemiesAreNotRemovedByShots) {
  Enemy *enemy = PlaceEnemy(SmallRock, 0.0f, -100.0f);
  enemy->hitPoints = 0;
  EnemyCount = 1;
  PlaceShot(0.0f, -101.0f, 0.0f, 0.0f);
  UpdateShots();
  EXPECT_EQ(enemy->hitPoints, -1);
  EXPECT_EQ(EnemyList->Count(), 1);
  EXPECT_EQ(EnemyCount, 1);
  UpdateEnemies();
  EXPECT_EQ(EnemyList->Count(), 0);
  EXPECT_EQ(EnemyCount, 0);
}

TEST_F(Shots, ShotsAreNeverWrapped) {
  Shot *shot = PlaceShot(998.0f, 0.0f, 6.0f, 0.0f);
  ShipAngle = 90.0f;
  UpdateShots();
  EXPECT_EQ(shot->x, 1005.0f);
}

}  // namespace
