// A seeded game played by a scripted pilot through real SDL key events: it
// turns toward the nearest enemy, thrusts when it is far and keeps firing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flight.h"
#include "game/levels.h"
#include "game/play.h"
#include "base/random.h"
#include "base/state.h"
#include "game/upgrade.h"
#include "game_fixture.h"

namespace {

struct Controls {
  int32_t left, right, up, space;
};

// The keys the pilot wants held, from where the nearest enemy is on screen.
Controls PilotWants() {
  const Enemy *nearest = nullptr;
  float best = 1e30f;
  EnemyList->Reset();
  while (const Enemy *enemy = static_cast<const Enemy *>(EnemyList->Next())) {
    const float d = enemy->x * enemy->x + enemy->y * enemy->y;
    if (d < best) best = d, nearest = enemy;
  }
  if (!nearest) return {0, 0, 0, 1};
  const double a = ShipAngle * M_PI / 180.0;
  // On screen the world is turned by ShipAngle; the ship points up.
  const double sx = nearest->x * std::cos(a) - nearest->y * std::sin(a);
  const double sy = nearest->x * std::sin(a) + nearest->y * std::cos(a);
  const double off = std::atan2(sx, -sy) * 180.0 / M_PI;  // degrees right of straight up
  const double distance = std::sqrt(best);
  return {off < -3.0 ? 1 : 0, off > 3.0 ? 1 : 0, distance > 180.0 && std::fabs(off) < 40.0 ? 1 : 0, 1};
}

// At most one key event a frame, for the first key not yet as wanted.
void PilotPushesKeys() {
  const Controls want = PilotWants();
  struct Key {
    int32_t wanted, held;
    SDLKey key;
  };
  const Key keys[] = {{want.left, LeftHeld, SDLK_LEFT},
                      {want.right, RightHeld, SDLK_RIGHT},
                      {want.up, UpHeld, SDLK_UP},
                      {want.space, SpaceHeld, SDLK_SPACE}};
  for (const Key &key : keys) {
    if (key.wanted == key.held) continue;
    Push({key.wanted ? KeyDown(key.key) : KeyUp(key.key)});
    return;
  }
}

class PlaythroughTest : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    EnsureWorldLists();
    EmptyWorld();
    FillLevelTable();
    UseCharacterCodesAsLetters();
    testclock::Now = 1000;
    LastFrameTime = 1000;
  }
  void TearDown() override {
    EmptyWorld();
    SdlEventTest::TearDown();
  }
};

TEST_F(PlaythroughTest, APilotClearsTheFirstThreeLevels) {
  SeedRandom(2026);
  NewGame();
  const int32_t creditsShown[] = {4, 25004, 26004};
  for (int32_t level = 1; level <= 3; level++) {
    ASSERT_TRUE(BeginLevel());
    Push({KeyDown(SDLK_RETURN)});
    testclock::Now += 17;
    VXClearRecording();
    UpgradeFrame();
    ASSERT_EQ(UpgradeDone, 1);
    const std::vector<std::string> status = TextsDrawn(16);
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[2], "LEVEL:" + std::to_string(level));
    EXPECT_EQ(TextsDrawn(20).back(), std::to_string(creditsShown[level - 1]));

    BeginPlay();
    int32_t frames = 0;
    while (LevelOutcome == 0 && frames < 40000) {
      PilotPushesKeys();
      testclock::Now += 17;
      VXClearRecording();
      PlayFrame();
      frames++;
    }
    ASSERT_EQ(LevelOutcome, 1) << "level " << level << " after " << frames << " frames, "
                               << EnemyCount << " enemies left";
    const int32_t scoreBefore = Score;
    EndLevel();
    EXPECT_EQ(Score, scoreBefore);
    EXPECT_EQ(EnemyList->Count(), 0);
  }
  // Level 1 has one enemy, level 2 four that split twice (7 kills each),
  // level 3 forty: every kill scores 10.
  EXPECT_EQ(Score, 10 * (1 + 4 * 7 + 40));
  EXPECT_EQ(Credits, 27004);
  EXPECT_EQ(Level, 3);
}

}  // namespace
