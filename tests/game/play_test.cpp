#include "game/play.h"
#include "game/view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/flight.h"
#include "base/state.h"
#include "game_fixture.h"
#include "world/enemies.h"
#include "world/entity_list.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/stars.h"
#include "world/world.h"

namespace {

class PlayFrameTest : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    UseCharacterCodesAsLetters();
    ShipTexture = 901;
    ShotTexture = 902;
    AccelerationLevel = ReloadLevel = WeaponLevel = MaxSpeedLevel = TurnRateLevel = 4;
    DeriveShipCharacteristics();
    Level = 1;
    testclock::Now = 1000;
    LastFrameTime = 1000;
  }
  // A type-4 enemy far from the ship, so nothing touches it.
  static Enemy *FarEnemy() {
    SpawnEnemy(Orb, 500, 500);
    EnemyList->Reset();
    return static_cast<Enemy *>(EnemyList->Next());
  }
  // 17 ms later on the 32-bit clock, which wraps.
  void StepFrame() {
    testclock::Now = static_cast<int32_t>(static_cast<uint32_t>(testclock::Now) + 17u);
    VXClearRecording();
    PlayFrame();
  }
};

TEST_F(PlayFrameTest, DrawsInTheOrderOfTheFrame) {
  FarEnemy();
  StepFrame();
  std::vector<std::string> expected = {
      "VXScreenMode2D", "VXCls", "VXPlotterReset", "VXRainbow",
      // world pass
      "VXPlotterSave", "VXPlotterReset", "VXPlotterMove", "VXPlotterRotateZ",
      "VXDrawingRGB",                                                   // stars
      "VXDrawSprite",                                                   // the enemy
      "VXAlphaMaskBlendOn", "VXPlotSize", "VXAlphaMaskBlendOff", "VXPlotSize",  // sparks
      "VXPlotSize", "VXDrawingRGB", "VXPlot2D",                         // enemy radar
      "VXPlotterLoad",
      // ship and status bar
      "VXPlotterReset", "VXDrawSprite", "VXRect2D"};
  const std::vector<std::string> names = CallNames();
  ASSERT_GE(names.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
  for (size_t i = expected.size(); i + 1 < names.size(); i++) EXPECT_EQ(names[i], "VXDrawTexture");
  EXPECT_EQ(names.back(), "VXFlush");

  const VXCall *view = VXFirstCall("VXPlotterMove");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->args, (std::vector<double>{400, 350, 0}));
  const VXCall *ship = VXFirstCall("VXDrawSprite", {double(ShipTexture)});
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->args, (std::vector<double>{901, 400, 350, 0, 32, 32, 1}));
  const VXCall *bar = VXFirstCall("VXRect2D");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->args, (std::vector<double>{0, 0, 800, 20, 0.5f, 0.3f, 0.4f, 0.5f}));
}

TEST_F(PlayFrameTest, TheViewTurnsWithTheShipButTheShipSpriteDoesNot) {
  FarEnemy();
  ShipAngle = 33.0f;
  StepFrame();
  const VXCall *turn = VXFirstCall("VXPlotterRotateZ");
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->args, std::vector<double>{33});
  // The enemy is drawn in the turned view, the ship after the view is reset.
  const int32_t reset = VXCallIndex("VXPlotterReset", {}, VXCallIndex("VXPlotterLoad"));
  const int32_t ship = VXCallIndex("VXDrawSprite", {double(ShipTexture)});
  ASSERT_GE(reset, 0);
  ASSERT_GT(ship, reset);
  EXPECT_EQ(VXRecordedCalls()[static_cast<size_t>(ship)].args[3], 0.0);
}

TEST_F(PlayFrameTest, StatusBarShowsScoreEnemiesAndLevel) {
  struct Case {
    int32_t score, enemies, level;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {0, 1, 1, {"SCORE:0", "ENEMYS:1", "LEVEL:1"}},
      {1230, 175, 5, {"SCORE:1230", "ENEMYS:175", "LEVEL:5"}},
      {-10, 1, 0, {"SCORE:-10", "ENEMYS:1", "LEVEL:0"}},
  };
  for (const Case &c : cases) {
    ClearEnemies();
    FarEnemy();
    Score = c.score;
    Level = c.level;
    EnemyCount = c.enemies;
    VXClearRecording();
    DrawStatusBar();
    EXPECT_EQ(TextsDrawn(16), c.texts);
    // "SCORE:" at x 10, "ENEMYS:" at 300, "LEVEL:" at 650, all on y 1: the
    // letters S, N and L each first appear in one of them (first, second
    // and first letter), and the letter handles are the character codes.
    struct Letter {
      char letter;
      double x;
    };
    for (const Letter &letter : {Letter{'S', 10 + 16 + 1}, Letter{'N', 300 + 2 * 16 + 1}, Letter{'L', 650 + 16 + 1}}) {
      const VXCall *drawn = VXFirstCall("VXDrawTexture", {double(letter.letter)});
      ASSERT_NE(drawn, nullptr) << letter.letter;
      EXPECT_EQ(drawn->args[1], letter.x) << letter.letter;
      EXPECT_EQ(drawn->args[2], 1) << letter.letter;
    }
  }
}

TEST_F(PlayFrameTest, ShotsFiredInAFrameAreDrawnFromTheNext) {
  FarEnemy();
  SpaceHeld = 1;
  FireTimer = 100.0f;
  auto shotSprites = [] {
    int32_t count = 0;
    for (const VXCall &call : VXRecordedCalls())
      count += call.name == "VXDrawSprite" && call.args[0] == 902;
    return count;
  };
  StepFrame();
  EXPECT_EQ(ShotList->Count(), 5);
  EXPECT_EQ(shotSprites(), 0);
  SpaceHeld = 0;
  StepFrame();
  EXPECT_EQ(shotSprites(), 5);
}

// Events come before flight in a frame: a key-down that arrives with the
// frame fires in it.
TEST_F(PlayFrameTest, ASpaceKeyDownFiresInTheFrameItArrives) {
  FarEnemy();
  FireTimer = 100.0f;
  Push({KeyDown(SDLK_SPACE)});
  StepFrame();
  EXPECT_EQ(SpaceHeld, 1);
  EXPECT_EQ(ShotList->Count(), 5);
  EXPECT_EQ(FireTimer, FrameFactor);  // reset by the shot, then this frame's time
}

// 2^31 ms after its origin the clock's count wraps to -2^31: the frame
// across it is an ordinary 17 ms frame and the ship goes on firing.
TEST_F(PlayFrameTest, TheShipFiresOnAcrossTheClocksWrap) {
  FarEnemy();
  testclock::Now = INT32_MAX - 20;
  LastFrameTime = testclock::Now;
  Push({KeyDown(SDLK_SPACE)});
  std::vector<int32_t> firingFrames;
  for (int32_t frame = 1; frame <= 40; frame++) {
    const int32_t before = ShotList->Count();
    StepFrame();
    EXPECT_FLOAT_EQ(FrameFactor, 1.02f) << "frame " << frame << " at " << testclock::Now;
    if (ShotList->Count() > before) firingFrames.push_back(frame);
  }
  ASSERT_LT(testclock::Now, 0);  // the wrap came in frame 2
  // Reload 9: the first shot once 9.18 has passed, then every ninth frame.
  EXPECT_EQ(firingFrames, (std::vector<int32_t>{10, 19, 28, 37}));
}

TEST_F(PlayFrameTest, TheFrameThatClearsTheLevelIsDrawnInFull) {
  Enemy *enemy = FarEnemy();
  enemy->hitPoints = -1;  // shot down last frame
  StepFrame();
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(LevelOutcome, 1);
  EXPECT_EQ(TextsDrawn(16)[1], "ENEMYS:0");
  EXPECT_EQ(CallNames().back(), "VXFlush");
  EXPECT_EQ(CountCalls("VXRect2D"), 1);
}

TEST_F(PlayFrameTest, TheLastKillInTheFrameThatTakesEscapeClearsTheLevel) {
  Enemy *enemy = FarEnemy();
  enemy->hitPoints = -1;
  Push({KeyDown(SDLK_ESCAPE)});
  StepFrame();
  EXPECT_EQ(LevelOutcome, 1);
}

TEST_F(PlayFrameTest, EscapeWithEnemiesLeftQuitsTheLevel) {
  FarEnemy();
  Push({KeyDown(SDLK_ESCAPE)});
  StepFrame();
  EXPECT_EQ(LevelOutcome, 2);
}

TEST_F(PlayFrameTest, TheWorldMovesByTheSpeedOfTheFrameBefore) {
  Enemy *enemy = FarEnemy();
  const float before = enemy->y;
  ShipSpeed = 0.0f;
  UpHeld = 1;
  StepFrame();  // the thrust of this frame moves nothing yet
  EXPECT_FLOAT_EQ(enemy->y, before);
  EXPECT_GT(ShipSpeed, 0.0f);
}

}  // namespace
