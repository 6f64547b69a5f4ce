/*
 * Checks the star field from its seeded creation to its movement under a turning ship.
 * PopulateStars takes its values from the random source that the fixture has just seeded, so a
 * test can reseed and replay them. A draw in between would shift the later values.
 */
#include <cmath>
#include <set>

#include "world_fixture.h"

namespace {

class Stars : public WorldTest {};

TEST_F(Stars, PopulationFillsTheWorldSquare) {
  PopulateStars();
  const std::vector<Star *> stars = Records<Star>(StarList);
  ASSERT_EQ(stars.size(), 201u);
  EXPECT_EQ(StarList->Count(), 201);
  std::set<int32_t> sizes;
  for (const Star *star : stars) {
    EXPECT_EQ(star->x, std::floor(star->x));
    EXPECT_EQ(star->y, std::floor(star->y));
    EXPECT_GE(star->x, -1000.0f);
    EXPECT_LE(star->x, 1000.0f);
    EXPECT_GE(star->y, -1000.0f);
    EXPECT_LE(star->y, 1000.0f);
    EXPECT_GE(star->size, 1);
    EXPECT_LE(star->size, 3);
    sizes.insert(star->size);
  }
  // Sizes are within 1 to 3, so three distinct ones mean each occurs.
  EXPECT_EQ(sizes.size(), 3u);
}

// x, then y, then the size, star after star, in list order.
TEST_F(Stars, PopulationDrawsXThenYThenSize) {
  PopulateStars();
  const std::vector<Star *> stars = Records<Star>(StarList);
  SeedRandom(TestSeed);
  for (const Star *star : stars) {
    const float x = static_cast<float>(Random(2000) - 1000);
    const float y = static_cast<float>(Random(2000) - 1000);
    // Random includes its upper bound: Random(2) gives 0, 1 or 2, hence sizes 1 to 3.
    const int32_t size = Random(2) + 1;
    ASSERT_EQ(star->x, x);
    ASSERT_EQ(star->y, y);
    ASSERT_EQ(star->size, size);
  }
}

// Wherever the ship flies, the field stays inside the world square.
TEST_F(Stars, FieldNeverLeavesTheSquare) {
  PopulateStars();
  ShipSpeed = 7.5f;
  for (int32_t frame = 0; frame < 600; frame++) {
    // Climbs to 359 * 1.7 = 610.3, so headings beyond a full turn are covered too.
    ShipAngle = static_cast<float>(frame % 360) * 1.7f;
    UpdateStars();
  }
  EXPECT_EQ(StarList->Count(), 201);
  for (const Star *star : Records<Star>(StarList)) {
    EXPECT_LE(std::fabs(star->x), 1000.0f);
    EXPECT_LE(std::fabs(star->y), 1000.0f);
  }
}

}  // namespace
