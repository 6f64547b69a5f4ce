/*
 * Checks how SDL key events become held-key flags and how those flags move the ship and fire its
 * shots. Each test writes the shared game state, runs ReadPlayEvents or FlyShip for one or more
 * frames, and reads the same globals back. DeriveShipCharacteristics turns upgrade levels into the
 * limits and rates that flying uses, so it has to run after the levels change.
 */
#include "game/flight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/state.h"
#include "game_fixture.h"
#include "world/entity_list.h"
#include "world/shots.h"
#include "world/world.h"

namespace {

class FlightTest : public SdlEventTest {
 protected:
  // The base SetUp comes first because its state reset would wipe these values. Level 4 gives
  // acceleration 0.5, reload 9, top speed 3.5 and turn rate 2, the numbers behind the expectations
  // below.
  void SetUp() override {
    SdlEventTest::SetUp();
    AccelerationLevel = ReloadLevel = WeaponLevel = MaxSpeedLevel = TurnRateLevel = 4;
    DeriveShipCharacteristics();
    ShipSpeed = 0.1f;
    FrameFactor = 1.0f;
  }
};

TEST_F(FlightTest, UpgradeLevelsGiveTheCharacteristicsOfTheirRow) {
  struct Case {
    int32_t level;
    float acceleration, reload, maxSpeed, turnRate;
  };
  const Case cases[] = {{0, 0.1f, 17.0f, 1.6f, 0.8f}, {1, 0.2f, 15.0f, 2.0f, 1.1f},
                        {2, 0.3f, 13.0f, 2.5f, 1.4f}, {3, 0.4f, 11.0f, 3.0f, 1.7f},
                        {4, 0.5f, 9.0f, 3.5f, 2.0f}};
  // All five levels are equal in this loop, so a characteristic that followed the wrong level
  // would still pass here; the mixed levels after it tell them apart.
  for (const Case &c : cases) {
    AccelerationLevel = ReloadLevel = WeaponLevel = MaxSpeedLevel = TurnRateLevel = c.level;
    DeriveShipCharacteristics();
    EXPECT_EQ(Acceleration, c.acceleration) << c.level;
    EXPECT_EQ(ReloadFrames, c.reload) << c.level;
    EXPECT_EQ(MaxSpeed, c.maxSpeed) << c.level;
    EXPECT_EQ(TurnRate, c.turnRate) << c.level;
    EXPECT_EQ(WeaponPattern, c.level);
  }
  // Each characteristic follows its own level.
  AccelerationLevel = 0, ReloadLevel = 1, MaxSpeedLevel = 2, TurnRateLevel = 3, WeaponLevel = 4;
  DeriveShipCharacteristics();
  EXPECT_EQ(Acceleration, 0.1f);
  EXPECT_EQ(ReloadFrames, 15.0f);
  EXPECT_EQ(MaxSpeed, 2.5f);
  EXPECT_EQ(TurnRate, 1.7f);
  EXPECT_EQ(WeaponPattern, 4);
}

TEST_F(FlightTest, SpaceHeldFiresEveryTenthFrame) {
  SpaceHeld = 1;
  WeaponPattern = 0;
  // A frame is noted when the shot list grew during it. With a reload of 9 the first shot comes on
  // frame 11, not at once.
  std::vector<int32_t> firingFrames;
  for (int32_t frame = 1; frame <= 45; frame++) {
    const int32_t before = ShotList->Count();
    FlyShip();
    if (ShotList->Count() > before) firingFrames.push_back(frame);
  }
  EXPECT_EQ(firingFrames, (std::vector<int32_t>{11, 21, 31, 41}));
}

TEST_F(FlightTest, DragSlowsTheLevelStartSpeedAndThenLeavesIt) {
  // Drag takes 0.04 a frame at factor 1: 0.1, 0.06, 0.02, and there the speed stays without
  // reaching 0. Written as subtractions, the values carry the rounding of the stepwise result.
  const float expected[] = {0.1f - 0.04f, 0.1f - 0.04f - 0.04f, 0.1f - 0.04f - 0.04f,
                            0.1f - 0.04f - 0.04f};
  for (float speed : expected) {
    FlyShip();
    EXPECT_FLOAT_EQ(ShipSpeed, speed);
  }
  EXPECT_NEAR(ShipSpeed, 0.02f, 1e-6);
}

TEST_F(FlightTest, ThrustStopsAtTheSpeedLimit) {
  struct Case {
    int32_t *key;
    float limit;
  };
  for (const Case &c : {Case{&UpHeld, 3.5f}, Case{&DownHeld, -3.5f}}) {
    ShipSpeed = 0.1f;
    *c.key = 1;
    float highest = 0.0f;
    for (int32_t frame = 0; frame < 30; frame++) {
      FlyShip();
      highest = std::max(highest, std::abs(ShipSpeed));
    }
    *c.key = 0;
    // Clamped to the limit, then one drag step.
    EXPECT_FLOAT_EQ(ShipSpeed, c.limit > 0 ? 3.5f - 0.04f : -3.5f + 0.04f);
    EXPECT_LE(highest, 3.5f);
  }
}

TEST_F(FlightTest, HeadingWrapsOnceEachWay) {
  struct Case {
    float start;
    int32_t *key;
    float frameFactor;
    float expected;
  };
  // Left adds TurnRate times FrameFactor and right subtracts it: 359 + 2 = 361 becomes 1, and 1 -
  // 2 = -1 becomes 359. A factor of 0 turns nothing, so the two boundary values meet the wrap
  // tests as they are.
  const Case cases[] = {
      {359.0f, &LeftHeld, 1.0f, 1.0f},
      {1.0f, &RightHeld, 1.0f, 359.0f},
      {0.0f, &LeftHeld, 0.0f, 0.0f},         // exactly 0 stays
      {360.0f, &LeftHeld, 0.0f, 360.0f},     // exactly 360 stays
      {10.0f, &LeftHeld, 400.0f, 450.0f},    // one correction only: 810 - 360
  };
  for (const Case &c : cases) {
    ShipAngle = c.start;
    FrameFactor = c.frameFactor;
    *c.key = 1;
    FlyShip();
    *c.key = 0;
    EXPECT_FLOAT_EQ(ShipAngle, c.expected) << c.start;
  }
}

TEST_F(FlightTest, BigFrameFactorDragIsAppliedAsWritten) {
  // Drag grows with the factor: 5 * 0.04 = 0.2 a frame. From -0.1 the second test alone applies,
  // and -0.1 + 0.2 also ends at 0.1.
  FrameFactor = 5.0f;
  struct Case {
    float start, expected;
  };
  // 0.1 drops to -0.1 and the second test brings it straight back.
  for (const Case &c : {Case{0.1f, 0.1f}, Case{-0.1f, 0.1f}}) {
    ShipSpeed = c.start;
    FlyShip();
    EXPECT_NEAR(ShipSpeed, c.expected, 1e-6) << c.start;
  }
}

TEST_F(FlightTest, BothKeysOfAPairCancel) {
  LeftHeld = RightHeld = UpHeld = DownHeld = 1;
  ShipAngle = 90.0f;
  ShipSpeed = 0.0f;
  FlyShip();
  EXPECT_NEAR(ShipAngle, 90.0f, 1e-4);
  EXPECT_NEAR(ShipSpeed, 0.0f, 1e-6);
}

TEST_F(FlightTest, OnePlayEventIsHandledAFrame) {
  Push({MouseMotion(), KeyDown(SDLK_LEFT), KeyDown(SDLK_SPACE)});
  // The motion is dropped without using up the frame; Left ends the loop, and Space waits in the
  // queue for the next call.
  ReadPlayEvents();
  EXPECT_EQ(LeftHeld, 1);
  EXPECT_EQ(SpaceHeld, 0);
  ReadPlayEvents();
  EXPECT_EQ(SpaceHeld, 1);
}

TEST_F(FlightTest, PlayEventsTable) {
  struct Case {
    const char *name;
    std::vector<SDL_Event> queue;
    int32_t left, right, up, down, space, outcome;
  };
  const Case cases[] = {
      {"left down", {KeyDown(SDLK_LEFT)}, 1, 0, 0, 0, 0, 0},
      {"right down", {KeyDown(SDLK_RIGHT)}, 0, 1, 0, 0, 0, 0},
      {"up down", {KeyDown(SDLK_UP)}, 0, 0, 1, 0, 0, 0},
      {"down down", {KeyDown(SDLK_DOWN)}, 0, 0, 0, 1, 0, 0},
      {"space down", {KeyDown(SDLK_SPACE)}, 0, 0, 0, 0, 1, 0},
      {"escape down", {KeyDown(SDLK_ESCAPE)}, 0, 0, 0, 0, 0, 2},
      // A release whose flag is 0 still ends the frame's loop.
      {"release of an unheld key", {KeyUp(SDLK_LEFT), KeyDown(SDLK_UP)}, 0, 0, 0, 0, 0, 0},
      // Escape's release and other keys are dropped and the loop goes on.
      {"escape release dropped", {KeyUp(SDLK_ESCAPE), KeyDown(SDLK_UP)}, 0, 0, 1, 0, 0, 0},
      {"other keys dropped", {KeyDown(SDLK_a), KeyDown(SDLK_RETURN), KeyDown(SDLK_DOWN)}, 0, 0, 0, 1, 0, 0},
      {"mouse and quit dropped", {MouseUp(SDL_BUTTON_LEFT), QuitEvent(), KeyDown(SDLK_RIGHT)}, 0, 1, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    // The unheld-release row leaves its Up press queued. Without this drain the next row would
    // read that press first and pass without ever meeting Escape's release.
    DrainEvents();
    LeftHeld = RightHeld = UpHeld = DownHeld = SpaceHeld = LevelOutcome = 0;
    Push(c.queue);
    ReadPlayEvents();
    EXPECT_EQ(LeftHeld, c.left) << c.name;
    EXPECT_EQ(RightHeld, c.right) << c.name;
    EXPECT_EQ(UpHeld, c.up) << c.name;
    EXPECT_EQ(DownHeld, c.down) << c.name;
    EXPECT_EQ(SpaceHeld, c.space) << c.name;
    EXPECT_EQ(LevelOutcome, c.outcome) << c.name;
  }
}

TEST_F(FlightTest, ReleasesClearTheirFlags) {
  LeftHeld = RightHeld = UpHeld = DownHeld = SpaceHeld = 1;
  Push({KeyUp(SDLK_LEFT), KeyUp(SDLK_RIGHT), KeyUp(SDLK_UP), KeyUp(SDLK_DOWN), KeyUp(SDLK_SPACE)});
  // Each call handles one release, so five need five calls.
  for (int32_t frame = 0; frame < 5; frame++) ReadPlayEvents();
  EXPECT_EQ(LeftHeld + RightHeld + UpHeld + DownHeld + SpaceHeld, 0);
}

}  // namespace
