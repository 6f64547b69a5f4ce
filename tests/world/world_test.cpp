// Conventions of the ship-centred world: rounding, distance, the
// ship-motion step of each kind of record, the wrap and the clearing.
#include <cmath>

#include "sound/sound_service.h"

#include "world_fixture.h"

namespace {

struct RoundCase {
  float value;
  int32_t rounded;
};

TEST(RoundToInt, NearestWithHalvesToEven) {
  // 0.49999997f is the largest float below one half. Adding 0.5 to it in floats gives exactly 1,
  // so a conversion that adds a half and truncates would fail on this row.
  const RoundCase cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {-0.5f, 0}, {-1.5f, -2},
                             {-2.5f, -2}, {2.6f, 3},   {-2.6f, -3},  {0.49999997f, 0}, {1000.5f, 1000},
                             {-999.5f, -1000}};
  for (const RoundCase &c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

// The inline conversion is lrintf in the default rounding mode.
TEST(RoundToInt, SameAsLrintf) {
  // A step of 0.125 is exact in binary, so the loop gathers no error and lands exactly on every
  // half in the range.
  for (float value = -3000.0f; value <= 3000.0f; value += 0.125f)
    ASSERT_EQ(RoundToInt(value), static_cast<int32_t>(std::lrintf(value))) << value;
  // Around 2^23 floats lose their fraction: 8388607.5 still has its half, while the literal
  // -8388608.5 is already stored as -8388608. The last two values are large but still fit an
  // int32_t.
  for (float value : {0.49999997f, -0.49999997f, 1e-30f, -0.0f, 8388607.5f, -8388608.5f, 1e9f, -2.1e9f})
    EXPECT_EQ(RoundToInt(value), static_cast<int32_t>(std::lrintf(value))) << value;
}

TEST(Radians, ProductIsRoundedToFloatAfterADoubleMultiply) {
  for (float degrees : {-90.0f, 1.0f, 33.3f, 77.7f, 90.0f, 271.7f}) {
    EXPECT_EQ(Radians(degrees), static_cast<float>(static_cast<double>(degrees) * 0.017453292519943295))
        << degrees;
  }
  // At 77.7 degrees a product taken in floats would land one step away.
  EXPECT_NE(Radians(77.7f), 77.7f * 0.017453292519943295f);
}

struct DistanceCase {
  int32_t x1, y1, x2, y2;
  int32_t distance;
};

TEST(Distance, RoundedEuclideanDistance) {
  // The root is rounded, not cut: (1, 2) is 2.24 and gives 2, (2, 2) is 2.83 and gives 3. The long
  // diagonal, 2000 along each axis, is 2828.4.
  const DistanceCase cases[] = {
      {0, 0, 3, 4, 5},          {0, 0, 1, 1, 1},       {3, 4, 0, 0, 5},          {-3, -4, 0, 0, 5},
      {0, 0, 0, 0, 0},          {0, 0, 1, 2, 2},       {0, 0, 2, 2, 3},          {10, 10, 10, 25, 15},
      {0, 0, 18, 24, 30},       {0, 0, 18, 23, 29},    {-1000, -1000, 1000, 1000, 2828},
  };
  for (const DistanceCase &c : cases)
    EXPECT_EQ(Distance(c.x1, c.y1, c.x2, c.y2), c.distance) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

// The shortcut of the hit test must never change its answer.
TEST(WithinRadius, AgreesWithDistanceBelowTheRadius) {
  for (int32_t radius : {-3, 0, 1, 2, 15, 20, 30, 31, 4095, 4096, 5000}) {
    // Small radii are scanned unit by unit to 3 beyond the edge. Large ones take 60 steps of
    // radius / 50 each way, so 5000 is probed every 100 units out to 6000, on both sides of the
    // limit. A radius of -3 leaves only the centre, which must not count as within.
    const int32_t reach = radius < 100 ? radius + 3 : 60;
    for (int32_t dx = -reach; dx <= reach; dx++) {
      for (int32_t dy = -reach; dy <= reach; dy++) {
        const int32_t x = dx * (radius < 100 ? 1 : radius / 50);
        const int32_t y = dy * (radius < 100 ? 1 : radius / 50);
        // Measured from (7, -3) rather than the origin, so a mistake in taking the differences
        // shows up too.
        ASSERT_EQ(WithinRadius(7, -3, 7 + x, -3 + y, radius), Distance(7, -3, 7 + x, -3 + y) < radius)
            << radius << ": " << x << "," << y;
      }
    }
  }
}

// The arithmetic tests above need no world and use plain TEST; the ones from here on change the
// lists and globals that the fixture resets.
class WorldMotion : public WorldTest {};

// One update at FrameFactor 1 of a star of each parallax, an enemy, a
// spark, a piece of debris and a shot, none with motion of its own.
struct MotionCase {
  const char *name;
  float angle;
  float speed;
  // The values are speed * sin(angle) and speed * cos(angle): at 270 degrees and speed 0.5 that is
  // -0.5 and 0. At heading 0 the world slides towards +y, since the ship itself stays at the
  // centre.
  float dx, dy;  // the displacement of a record of factor ShipSpeed
};

TEST_F(WorldMotion, EveryKindMovesAgainstTheHeading) {
  const MotionCase cases[] = {
      {"UpAtSpeedOne", 0.0f, 1.0f, 0.0f, 1.0f},
      {"RightAtSpeedTwo", 90.0f, 2.0f, 2.0f, 0.0f},
      {"DownAtSpeedOne", 180.0f, 1.0f, 0.0f, -1.0f},
      {"LeftAtSpeedHalf", 270.0f, 0.5f, -0.5f, 0.0f},
      {"StandingStill", 37.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const MotionCase &c : cases) {
    SCOPED_TRACE(c.name);
    ShipAngle = c.angle;
    ShipSpeed = c.speed;
    Star *small = AddRecord<Star>(StarList);
    // A star's size is also its parallax factor, so the star of size 3 has to move three times as
    // far as the one of size 1.
    small->size = 1;
    Star *large = AddRecord<Star>(StarList);
    large->size = 3;
    Enemy *enemy = PlaceEnemy(Orb, 500.0f, 500.0f);
    enemy->spin = 0.0f;
    SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 1, 1);
    SpawnDebris(0, 0, 70, 40, 0.8f, -0.03f, 0, 0, 1, 0);
    Shot *shot = PlaceShot(0, 0, 0, 0);
    UpdateStars();
    UpdateEnemies();
    UpdateShots();
    UpdateSparks();
    UpdateDebris();
    // The sine and cosine of a rounded angle leave a tiny remainder where the table says 0, so
    // places are compared with a tolerance.
    constexpr float near = 1e-5f;
    EXPECT_NEAR(small->x, c.dx, near);
    EXPECT_NEAR(small->y, c.dy, near);
    EXPECT_NEAR(large->x, 3 * c.dx, near);
    EXPECT_NEAR(large->y, 3 * c.dy, near);
    EXPECT_NEAR(enemy->x, 500.0f + c.dx, near);
    EXPECT_NEAR(enemy->y, 500.0f + c.dy, near);
    // The spawn functions are not used for a pointer here, so the record is fetched from its list.
    // If the update had removed it, at(0) would throw and fail the test.
    const Spark *spark = Records<Spark>(SparkList).at(0);
    EXPECT_NEAR(spark->x, c.dx, near);
    EXPECT_NEAR(spark->y, c.dy, near);
    const Debris *piece = Records<Debris>(DebrisList).at(0);
    EXPECT_NEAR(piece->x, c.dx, near);
    EXPECT_NEAR(piece->y, c.dy, near);
    // A shot moves one unit against the heading whatever the speed.
    const double heading = c.angle * M_PI / 180.0;
    // Adds up the shot's two motions at their simplest: its own velocity is 0, which leaves only
    // the ship-motion step of length 1, even in the row where the ship stands still.
    EXPECT_NEAR(shot->x, std::sin(heading), near);
    EXPECT_NEAR(shot->y, std::cos(heading), near);
    ClearEnemies();
    ClearShots();
    ClearSparks();
    ClearDebris();
    // The star list is replaced as a whole, so the next row starts with only its own two stars.
    // The new list needs the record size of Star, and the old star pointers must not be used after
    // this.
    delete StarList;
    StarList = new EntityList(sizeof(Star));
  }
}

TEST_F(WorldMotion, FrameFactorScalesTheStep) {
  ShipSpeed = 1.0f;
  FrameFactor = 2.5f;
  Star *star = AddRecord<Star>(StarList);
  star->size = 2;
  UpdateStars();
  EXPECT_NEAR(star->x, 0.0f, 1e-5f);
  // Speed 1 times size 2 times FrameFactor 2.5.
  EXPECT_FLOAT_EQ(star->y, 5.0f);
}

struct WrapCase {
  float x, y;
  float wrappedX, wrappedY;
};

// The square runs from -1000 to 1000 on each axis, and a place beyond an edge is moved by the full
// 2000: 1000.25 becomes -999.75. As this happens once, 3500 ends at 1500, still outside.
const WrapCase WrapCases[] = {
    {1000.0f, -1000.0f, 1000.0f, -1000.0f},  // the edges themselves stay
    {1000.25f, 0.0f, -999.75f, 0.0f},
    {-1000.25f, 0.0f, 999.75f, 0.0f},
    {0.0f, 1003.0f, 0.0f, -997.0f},
    {0.0f, -1003.0f, 0.0f, 997.0f},
    {1500.0f, -1999.0f, -500.0f, 1.0f},
    {3500.0f, 0.0f, 1500.0f, 0.0f},  // one correction per axis per update
};

TEST_F(WorldMotion, WrapFoldsIntoTheWorldSquare) {
  for (const WrapCase &c : WrapCases) {
    float x = c.x;
    float y = c.y;
    WrapWorld(x, y);
    EXPECT_EQ(x, c.wrappedX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wrappedY) << c.x << "," << c.y;
  }
}

// Stars and enemies are wrapped after they move; shots, sparks and debris never.
TEST_F(WorldMotion, OnlyStarsAndEnemiesAreWrapped) {
  // ShipSpeed and ShipAngle are left as the fixture's reset set them. The exact comparisons below
  // hold only with the ship at rest and heading 0, where nothing but the wrap and the shot's own
  // step changes a place.
  for (const WrapCase &c : WrapCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Star *star = AddRecord<Star>(StarList);
    *star = Star{c.x, c.y, 1};
    Enemy *enemy = PlaceEnemy(Orb, c.x, c.y);
    Shot *shot = PlaceShot(c.x, c.y - 1.0f, 0, 0);  // the shot's own step is +1 in y
    SpawnSpark(c.x, c.y, 50, 1, 0.01f, 0, 0, 1, 1, 1);
    SpawnDebris(c.x, c.y, 70, 40, 0.8f, -0.03f, 0, 0, 1, 0);
    UpdateStars();
    UpdateEnemies();
    UpdateShots();
    UpdateSparks();
    UpdateDebris();
    EXPECT_EQ(star->x, c.wrappedX);
    EXPECT_EQ(star->y, c.wrappedY);
    EXPECT_EQ(enemy->x, c.wrappedX);
    EXPECT_EQ(enemy->y, c.wrappedY);
    EXPECT_NEAR(shot->x, c.x, 1e-4f);
    EXPECT_EQ(shot->y, c.y);
    EXPECT_EQ(Records<Spark>(SparkList).at(0)->x, c.x);
    EXPECT_EQ(Records<Debris>(DebrisList).at(0)->y, c.y);
    delete StarList;
    StarList = new EntityList(sizeof(Star));
    ClearEnemies();
    ClearShots();
    ClearSparks();
    ClearDebris();
  }
}

TEST_F(WorldMotion, ClearingEmptiesEveryListButTheStars) {
  PopulateStars();
  // Cycles through four consecutive types starting at LargeRock; the fifth enemy repeats the first
  // type.
  for (int32_t i = 0; i < 5; i++) SpawnEnemy(LargeRock + i % 4, 100 * i, 0);
  FireWeapon(4);
  SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 1, 1);
  SpawnDebris(0, 0, 70, 40, 0.8f, -0.03f, 0, 0, 1, 0);
  // EnemyCount is kept beside the list's own count, so both are checked before and after the
  // clearing.
  ASSERT_EQ(EnemyCount, 5);
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  EXPECT_EQ(EnemyList->Count(), 0);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(ShotList->Count(), 0);
  EXPECT_EQ(SparkList->Count(), 0);
  EXPECT_EQ(DebrisList->Count(), 0);
  EXPECT_EQ(StarList->Count(), StarCount);
  // The cursor must not be left on a removed record: stepping through an emptied list ends at
  // once.
  EXPECT_EQ(EnemyList->Next(), nullptr);
}

// Has to run without the fixture, whose SetUp puts RecordSound in this pointer. It also relies on
// TearDown having restored the pointer after earlier tests.
TEST(WorldSound, StartsThroughTheSoundService) { EXPECT_EQ(WorldStartSound, &StartSound); }

}  // namespace
