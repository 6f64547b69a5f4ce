#include "world_fixture.h"

namespace {

class Particles : public WorldTest {};

// With FrameFactor 1 and the values the game spawns them with.
struct LifetimeCase {
  const char *name;
  bool spark;
  float life, alpha, fade;  // fade: subtracted for a spark, the (negative) alpha step of debris
  int32_t removedAt;
};

// The game's particles, then either limit alone: a particle goes once its
// life or its alpha is below 0, whichever comes first; exactly 0 (after
// update 2 in the last rows) still stays.
TEST_F(Particles, LifetimesOfTheGamesParticles) {
  const LifetimeCase cases[] = {
      {"HitSpark", true, 50.0f, 1.0f, 0.01f, 51},
      {"BurstDebris", false, 70.0f, 0.8f, -0.03f, 27},
      {"SplitDebris", false, 70.0f, 0.6f, -0.01f, 61},
      {"SparkFadedBeforeItsLifeEnds", true, 50.0f, 0.5f, 0.25f, 3},
      {"SparkLifeEndsBeforeItFades", true, 2.0f, 1.0f, 0.01f, 3},
      {"DebrisLifeEndsBeforeItFades", false, 2.0f, 1.0f, -0.01f, 3},
      {"DebrisFadedBeforeItsLifeEnds", false, 50.0f, 0.5f, -0.25f, 3},
  };
  for (const LifetimeCase &c : cases) {
    SCOPED_TRACE(c.name);
    EntityList *list = c.spark ? SparkList : DebrisList;
    if (c.spark) {
      SpawnSpark(5, 5, c.life, c.alpha, c.fade, 0, 0, 1, 0.8f, 0.7f);
    } else {
      SpawnDebris(5, 5, c.life, 40, c.alpha, c.fade, 0, 0, TestDebrisTextureA, 1);
    }
    for (int32_t update = 1; update < c.removedAt; update++) {
      c.spark ? UpdateSparks() : UpdateDebris();
      ASSERT_EQ(list->Count(), 1) << "removed at update " << update;
    }
    VXClearRecording();
    c.spark ? UpdateSparks() : UpdateDebris();
    EXPECT_EQ(list->Count(), 0);
    // Drawn once more in the update in which it goes.
    EXPECT_EQ(CallsNamed(c.spark ? "VXPlot2D" : "VXDrawSprite").size(), 1u);
  }
}

// A spark is removed by its life while it still shows.
TEST_F(Particles, HitSparkStillShowsWhenItsLifeEnds) {
  SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 0.8f, 0.7f);
  for (int32_t update = 1; update < 51; update++) UpdateSparks();
  VXClearRecording();
  UpdateSparks();
  const std::vector<VXCall> colours = CallsNamed("VXDrawingRGB");
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_NEAR(colours[0].args[3], 0.49, 1e-4);
}

// Own velocity is per update; everything else follows FrameFactor.
TEST_F(Particles, OwnVelocityIsNotScaledByFrameFactor) {
  for (float frame : {0.5f, 2.0f}) {
    SCOPED_TRACE(frame);
    FrameFactor = frame;
    ShipSpeed = 2.0f;  // the ship-motion step is scaled: 2 * frame down the screen
    SpawnDebris(10, 20, 70, 40, 0.8f, -0.03f, 1.0f, -0.5f, TestDebrisTextureB, 3.0f);
    SpawnSpark(10, 20, 50, 1, 0.01f, 1.0f, -0.5f, 1, 1, 1);
    UpdateDebris();
    UpdateSparks();
    const Debris *piece = Records<Debris>(DebrisList).at(0);
    EXPECT_NEAR(piece->x, 11.0f, 1e-4f);
    EXPECT_FLOAT_EQ(piece->y, 19.5f + 2.0f * frame);
    EXPECT_FLOAT_EQ(piece->angle, 3.0f * frame);
    EXPECT_FLOAT_EQ(piece->life, 70.0f - frame);
    EXPECT_FLOAT_EQ(piece->alpha, 0.8f - 0.03f * frame);
    const Spark *spark = Records<Spark>(SparkList).at(0);
    EXPECT_NEAR(spark->x, 11.0f, 1e-4f);
    EXPECT_FLOAT_EQ(spark->y, 19.5f + 2.0f * frame);
    EXPECT_FLOAT_EQ(spark->life, 50.0f - frame);
    EXPECT_FLOAT_EQ(spark->alpha, 1.0f - 0.01f * frame);
    ClearDebris();
    ClearSparks();
  }
}

TEST_F(Particles, SpawnCopiesEveryArgumentToItsField) {
  SpawnDebris(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  SpawnSpark(11, 12, 13, 14, 15, 16, 17, 18, 19, 20);
  const Debris *piece = Records<Debris>(DebrisList).at(0);
  EXPECT_EQ((std::vector<float>{piece->x, piece->y, piece->life, piece->size, piece->alpha, piece->alphaStep,
                                piece->vx, piece->vy, piece->spin, piece->angle}),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 10, 0}));
  EXPECT_EQ(piece->texture, 9);
  const Spark *spark = Records<Spark>(SparkList).at(0);
  EXPECT_EQ((std::vector<float>{spark->x, spark->y, spark->life, spark->alpha, spark->fade, spark->vx, spark->vy,
                                spark->red, spark->green, spark->blue}),
            (std::vector<float>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

// The drawing state as a run of calls leaves it.
struct DrawingState {
  std::vector<double> colour;
  double pointSize = 0;
  bool blending = false;
};

DrawingState StateAfter(const std::vector<VXCall> &calls) {
  DrawingState state;
  for (const VXCall &call : calls) {
    if (call.name == "VXDrawingRGB") state.colour = call.args;
    if (call.name == "VXPlotSize") state.pointSize = call.args[0];
    if (call.name == "VXAlphaMaskBlendOn") state.blending = true;
    if (call.name == "VXAlphaMaskBlendOff") state.blending = false;
  }
  return state;
}

// In the world pass, after the radar of the frame before left red dots of
// size 2: white, size 1 and blending off after UpdateSparks, sparks or not.
TEST_F(Particles, SparksLeaveWhiteSizeOneBlendingOff) {
  PopulateStars();
  for (int32_t sparks : {0, 3}) {
    SCOPED_TRACE(sparks);
    for (int32_t i = 0; i < sparks; i++) SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 0.2f, 0.3f);
    PlaceShot(0, 0, 0, 0);
    DrawShotRadar();
    UpdateStars();
    UpdateEnemies();
    UpdateShots();
    UpdateSparks();
    const DrawingState state = StateAfter(VXRecordedCalls());
    EXPECT_EQ(state.colour, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(state.pointSize, 1.0);
    EXPECT_FALSE(state.blending);
    ClearShots();
    ClearSparks();
    VXClearRecording();
  }
}

}  // namespace
