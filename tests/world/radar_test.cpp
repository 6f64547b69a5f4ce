/*
 * Checks the calls the radar drawing makes to the recording layer: one dot for each enemy or shot,
 * its place scaled down and rounded. Each table row places a single record, draws, compares the
 * recorded calls, then empties both the list and the recording so the next row starts from
 * nothing.
 */
#include "world_fixture.h"

namespace {

class Radar : public WorldTest {};

struct DotCase {
  float x, y;
  int32_t dotX, dotY;
};

// Enemies at 1/8, halves to even.
TEST_F(Radar, EnemyDots) {
  // 12 / 8 = 1.5 goes to 2 but 4 / 8 = 0.5 to 0, both the even neighbour; -4.1 / 8 = -0.5125 is
  // past the half and gives -1.
  const DotCase cases[] = {{800, -400, 100, -50}, {4, 4, 0, 0},       {12, -12, 2, -2},
                           {1000, -1000, 125, -125}, {-20, 28, -2, 4}, {3.9f, -4.1f, 0, -1}};
  for (const DotCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PlaceEnemy(Orb, c.x, c.y);
    DrawEnemyRadar();
    const std::vector<VXCall> &calls = VXRecordedCalls();
    // Stops the test here on a wrong count, since the lines below index the calls.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "VXPlotSize");
    EXPECT_EQ(calls[0].args, std::vector<double>{3});
    EXPECT_EQ(calls[1].name, "VXDrawingRGB");
    EXPECT_EQ(calls[1].args, (std::vector<double>{1, 1, 0.5, 1}));
    EXPECT_EQ(calls[2].name, "VXPlot2D");
    EXPECT_EQ(calls[2].args, (std::vector<double>{double(c.dotX), double(c.dotY)}));
    ClearEnemies();
    VXClearRecording();
  }
}

// Shots at 1/5: the same place in the world gives a different dot.
TEST_F(Radar, ShotDots) {
  const DotCase cases[] = {{100, -300, 20, -60}, {800, -400, 160, -80}, {2.5f, 7.5f, 0, 2}, {-12.5f, 0, -2, 0}};
  for (const DotCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PlaceShot(c.x, c.y, 0, 0);
    DrawShotRadar();
    const std::vector<VXCall> &calls = VXRecordedCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, std::vector<double>{2});
    EXPECT_EQ(calls[1].args, (std::vector<double>{1, 0.1f, 0.1f, 1}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{double(c.dotX), double(c.dotY)}));
    ClearShots();
    VXClearRecording();
  }
}

TEST_F(Radar, EmptyListsDrawNothing) {
  DrawEnemyRadar();
  DrawShotRadar();
  EXPECT_TRUE(VXRecordedCalls().empty());
}

TEST_F(Radar, OneDotPerRecord) {
  for (int32_t i = 0; i < 7; i++) PlaceEnemy(Orb, 80.0f * i, 0);
  FireWeapon(4);
  DrawEnemyRadar();
  DrawShotRadar();
  // Seven enemies and the five shots of pattern 4.
  EXPECT_EQ(CallsNamed("VXPlot2D").size(), 12u);
}

}  // namespace
