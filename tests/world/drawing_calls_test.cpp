// What each world routine draws, call by call, through the recording layer.
#include <functional>

#include "world_fixture.h"

namespace {

// Runs world routines one at a time against a prepared world and compares the drawing calls they
// record with a table, in order and argument by argument. A case's setUp fills the record lists,
// the recording is then emptied, and the routine makes one update or radar pass. Since an update
// moves records before drawing them, the expected numbers are positions, angles and alphas after
// one step, not the ones set up.
struct CallsCase {
  const char *name;
  std::function<void()> setUp;  // runs in a fresh world with ShipSpeed 0
  void (*routine)();
  std::vector<VXCall> calls;
};

// GoogleTest picks this up by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const CallsCase &test, std::ostream *out) { *out << test.name; }

const CallsCase CallsCases[] = {
    {"StarsWhiteThenSizeAndRoundedPointEach",
     [] {
       *AddRecord<Star>(StarList) = Star{10.5f, -3.5f, 2};
       *AddRecord<Star>(StarList) = Star{-7.49f, 999.6f, 3};
     },
     UpdateStars,
     {{"VXDrawingRGB", {1, 1, 1, 1}},
      {"VXPlotSize", {2}},
      {"VXPlot2D", {10, -4}},
      {"VXPlotSize", {3}},
      {"VXPlot2D", {-7, 1000}}}},
    {"StarsWithNoneStillSetWhite", [] {}, UpdateStars, {{"VXDrawingRGB", {1, 1, 1, 1}}}},
    {"EnemiesOneSpriteEachEvenWhenDestroyed",
     [] {
       // Spin is applied before drawing, so 30 + 2 gives the expected 32.
       Enemy *orb = WorldTestAccess::PlaceEnemy(Orb, 12.5f, -7.0f);
       orb->angle = 30.0f;
       orb->spin = 2.0f;
       Enemy *rock = WorldTestAccess::PlaceEnemy(LargeRock, 300.0f, 40.0f);
       rock->angle = 0.0f;
       rock->spin = 0.0f;
       // At distance 0 from the ship this rock is destroyed in the same update, yet its sprite is
       // still expected, at angle 5 - 1 = 4.
       Enemy *touching = WorldTestAccess::PlaceEnemy(SmallRock, 0.0f, 0.0f);
       touching->angle = 5.0f;
       touching->spin = -1.0f;
     },
     UpdateEnemies,
     {{"VXDrawSprite", {TestOrbTexture, 12.5, -7, 32, 40, 40, 1}},
      {"VXDrawSprite", {TestRockTexture, 300, 40, 0, 60, 60, 1}},
      {"VXDrawSprite", {TestRockTexture, 0, 0, 4, 30, 30, 1}}}},
    {"ShotsOneSpriteEach",
     [] {
       ShipAngle = 90.0f;  // the ship-motion step is then exactly +1 along x
       *AddRecord<Shot>(ShotList) = Shot{9.0f, 20.0f, 60.0f, 2.0f, -3.0f, 15.0f};
       *AddRecord<Shot>(ShotList) = Shot{-50.0f, 0.0f, 0.5f, 0.0f, 0.0f, -75.0f};  // spent, still drawn
     },
     UpdateShots,
     {{"VXDrawSprite", {TestShotTexture, 12, 17, 15, 16, 16, 1}},
      {"VXDrawSprite", {TestShotTexture, -49, 0, -75, 16, 16, 1}}}},
    {"SparksBlendedPointsRestoringWhite",
     [] {
       // Moves to (4.5, 4.5) and is plotted at (4, 4), as halves round to even; alpha is 1 - 0.01
       // = 0.99.
       SpawnSpark(3.5f, 4.5f, 50, 1, 0.01f, 1, 0, 1, 0.8f, 0.7f);
       // Alpha reaches 0.25 - 0.5 = -0.25 and is passed on unclamped.
       SpawnSpark(-8, 0, 0.5f, 0.25f, 0.5f, 0, 0, 0.1f, 0.2f, 0.3f);  // gone, still plotted
       SpawnSpark(2.7f, -1.6f, 50, 1, 0.01f, 0, 0, 1, 1, 1);           // nearest, not truncated
     },
     UpdateSparks,
     {{"VXAlphaMaskBlendOn", {}},
      {"VXPlotSize", {2}},
      {"VXDrawingRGB", {1, 0.8, 0.7, 0.99}},
      {"VXPlot2D", {4, 4}},
      {"VXDrawingRGB", {1, 1, 1, 1}},
      {"VXDrawingRGB", {0.1, 0.2, 0.3, -0.25}},
      {"VXPlot2D", {-8, 0}},
      {"VXDrawingRGB", {1, 1, 1, 1}},
      {"VXDrawingRGB", {1, 1, 1, 0.99}},
      {"VXPlot2D", {3, -2}},
      {"VXDrawingRGB", {1, 1, 1, 1}},
      {"VXAlphaMaskBlendOff", {}},
      {"VXPlotSize", {1}}}},
    {"SparksWithNoneStillSwitchBlendingAndSize",
     [] {},
     UpdateSparks,
     {{"VXAlphaMaskBlendOn", {}}, {"VXPlotSize", {2}}, {"VXAlphaMaskBlendOff", {}}, {"VXPlotSize", {1}}}},
    {"DebrisOneSpriteEach",
     [] {
       SpawnDebris(10, 20, 70, 40, 0.8f, -0.03f, 0, 0, TestDebrisTextureB, 2);
       // Sprites keep fractions where points are rounded: x = -3 + 0.5 = -2.5.
       SpawnDebris(-3, 1, 70, 50, 0.6f, -0.01f, 0.5f, 0, TestDebrisTextureA, -1);
     },
     UpdateDebris,
     {{"VXDrawSprite", {TestDebrisTextureB, 10, 20, 2, 40, 40, 0.77}},
      {"VXDrawSprite", {TestDebrisTextureA, -2.5, 1, -1, 50, 50, 0.59}}}},
    {"EnemyRadarSizeColourDotEach",
     [] {
       // Enemy dots are at an eighth of the world position, shot dots below at a fifth.
       WorldTestAccess::PlaceEnemy(Orb, 800, -400);
       // 4 / 8 = 0.5 rounds to the even 0.
       WorldTestAccess::PlaceEnemy(Orb, 4, 4);
     },
     DrawEnemyRadar,
     {{"VXPlotSize", {3}},
      {"VXDrawingRGB", {1, 1, 0.5, 1}},
      {"VXPlot2D", {100, -50}},
      {"VXPlotSize", {3}},
      {"VXDrawingRGB", {1, 1, 0.5, 1}},
      {"VXPlot2D", {0, 0}}}},
    {"ShotRadarSizeColourDotEach",
     [] { *AddRecord<Shot>(ShotList) = Shot{100, -300, 60, 0, 0, 0}; },
     DrawShotRadar,
     {{"VXPlotSize", {2}}, {"VXDrawingRGB", {1, 0.1, 0.1, 1}}, {"VXPlot2D", {20, -60}}}},
};

// WithParamInterface rather than TestWithParam, which would bring in a second Test base beside
// WorldTest's.
class DrawingCalls : public WorldTest, public ::testing::WithParamInterface<CallsCase> {};

TEST_P(DrawingCalls, RoutineDrawsExactlyThese) {
  const CallsCase &test = GetParam();
  test.setUp();
  // Drops anything recorded during set-up, so only the routine's own calls are compared.
  VXClearRecording();
  test.routine();
  const std::vector<VXCall> &calls = VXRecordedCalls();
  // Fatal, because the loop indexes both lists by the same i; the argument counts below are
  // asserted for the same reason.
  ASSERT_EQ(calls.size(), test.calls.size());
  for (size_t i = 0; i < calls.size(); i++) {
    SCOPED_TRACE(testing::Message() << "call " << i);
    EXPECT_EQ(calls[i].name, test.calls[i].name);
    ASSERT_EQ(calls[i].args.size(), test.calls[i].args.size());
    for (size_t k = 0; k < calls[i].args.size(); k++) EXPECT_NEAR(calls[i].args[k], test.calls[i].args[k], 1e-5) << k;
  }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Routines, DrawingCalls, ::testing::ValuesIn(CallsCases),
                         [](const ::testing::TestParamInfo<CallsCase> &info) { return info.param.name; });

}  // namespace
