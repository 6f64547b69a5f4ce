/*
 * Follows levels through their whole cycle: NewGame, BeginLevel, the upgrade screen, BeginPlay and
 * EndLevel. Most tests drive these calls directly and compare the shared game state, the entity
 * lists and the recorded drawing with the game's own LevelRows table, so the expectations move
 * with the data. The sound tests add an open sound service, one of them capturing the device's
 * output to a file to compare samples. The last test leaves the game in a child process, because
 * that path ends the process.
 */
#include "game/levels.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/sound_presets.h"
#include "game/flight.h"
#include "base/random.h"
#include "base/state.h"
#include "game/upgrade.h"
#include "game_fixture.h"
#include "support/disk_capture.h"
#include "sound/render_sound.h"
#include "sound/sound_service.h"
#include "support/sound_service_hooks.h"

namespace {

class LevelTest : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    UseCharacterCodesAsLetters();
  }
  // Clears the current level as if its last enemy had just died.
  static void ClearLevel() {
    // Outcome 1 is a cleared level: EndLevel pays the reward and returns. Outcome 2, set by
    // Escape, makes it exit the process instead.
    LevelOutcome = 1;
    EndLevel();
  }
};

// What the game's own rows say of a level (1..LevelCount).
int32_t EnemiesOf(int32_t level) {
  // A row holds pairs of enemy type and count, so group 2 has its type in column 4 and its count
  // in column 5. LevelRows starts at 0 while levels start at 1.
  int32_t enemies = 0;
  for (int32_t group = 0; group < SpawnGroups; group++) enemies += LevelRows[level - 1][2 * group + 1];
  return enemies;
}
int32_t RewardOf(int32_t level) { return LevelRows[level - 1][RewardColumn]; }

TEST_F(LevelTest, TableHoldsEveryLevelsRowAndNothingElse) {
  for (int32_t row = 0; row < LevelTableRows; row++) {
    for (int32_t column = 0; column < LevelTableColumns; column++) {
      // LevelTable is indexed by the level number itself, one row further on than LevelRows. Row 0
      // and the rows past LevelCount stay zero.
      const bool level = row >= 1 && row <= LevelCount;
      EXPECT_EQ(LevelTable[row][column], level ? LevelRows[row - 1][column] : 0) << row << "," << column;
    }
  }
}

// Each group names an enemy type, or NoEnemy with a count of 0; every level
// has an enemy to clear and a reward.
TEST_F(LevelTest, EveryLevelsGroupsNameEnemyTypes) {
  // Without a level the loop would check nothing and pass.
  ASSERT_GT(LevelCount, 0);
  for (int32_t level = 1; level <= LevelCount; level++) {
    SCOPED_TRACE(level);
    for (int32_t group = 0; group < SpawnGroups; group++) {
      const int32_t type = LevelRows[level - 1][2 * group], count = LevelRows[level - 1][2 * group + 1];
      EXPECT_GE(type, NoEnemy) << group;
      EXPECT_LT(type, EnemyTypeCount) << group;
      EXPECT_GE(count, 0) << group;
      if (type == NoEnemy) {
        EXPECT_EQ(count, 0) << group;
      }
    }
    for (int32_t column = RewardColumn + 1; column < LevelTableColumns; column++)
      EXPECT_EQ(LevelRows[level - 1][column], 0) << column;
    EXPECT_GT(EnemiesOf(level), 0);
    EXPECT_GE(RewardOf(level), 0);
  }
}

TEST_F(LevelTest, EachLevelSpawnsItsEnemiesBeforeTheUpgradeScreen) {
  NewGame();
  for (int32_t level = 1; level <= LevelCount; level++) {
    ASSERT_TRUE(BeginLevel());
    EXPECT_EQ(Level, level);
    // EnemyCount is kept apart from the list's own count, and the two have to agree when a level
    // begins.
    EXPECT_EQ(EnemyCount, EnemiesOf(level));
    EXPECT_EQ(EnemyList->Count(), EnemiesOf(level));
    EXPECT_EQ(UpgradeDone, 0);
    EXPECT_EQ(ShipSpeed, 0.1f);
    ClearLevel();
  }
}

TEST_F(LevelTest, UpgradeScreenShowsTheNewLevelAndItsEnemies) {
  NewGame();
  for (int32_t level = 1; level <= LevelCount; level++) {
    ASSERT_TRUE(BeginLevel());
    // BeginLevel may run with older calls recorded; clearing here leaves the drawing of the single
    // upgrade frame.
    VXClearRecording();
    UpgradeFrame();
    const std::vector<std::string> status = TextsDrawn(16);
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[2], "LEVEL:" + std::to_string(level));
    EXPECT_EQ(status[1], "ENEMYS:" + std::to_string(EnemiesOf(level)));
    if (level < LevelCount) ClearLevel();
  }
}

TEST_F(LevelTest, CreditsGrowByEachReward) {
  NewGame();
  int32_t credits = Credits;
  for (int32_t level = 1; level <= LevelCount; level++) {
    ASSERT_TRUE(BeginLevel());
    // The reward arrives when a level ends, so the credits must not have moved between the last
    // ClearLevel and this BeginLevel.
    EXPECT_EQ(Credits, credits) << level;
    ClearLevel();
    credits += RewardOf(level);
  }
  EXPECT_EQ(Credits, credits);
  // With the last level cleared there is none to begin: BeginLevel returns false and sets Level
  // back to 0.
  EXPECT_FALSE(BeginLevel());  // back to the title
  EXPECT_EQ(Level, 0);
  EXPECT_EQ(EnemyCount, 0);
  Score = 70;
  NewGame();
  EXPECT_EQ(Credits, 4);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Level, 0);
  EXPECT_EQ(AccelerationLevel + ReloadLevel + WeaponLevel + MaxSpeedLevel + TurnRateLevel, 20);
}

TEST_F(LevelTest, EachLevelStartsWithTheShipAndTheScreenReset) {
  NewGame();
  for (int32_t level = 1; level <= 2; level++) {
    // What the last level's play may have left behind.
    LeftHeld = RightHeld = UpHeld = DownHeld = SpaceHeld = 1;
    LevelOutcome = 1;
    UpgradeDone = 1;
    ShipSpeed = -2.5f;
    ASSERT_TRUE(BeginLevel());
    EXPECT_EQ(LeftHeld + RightHeld + UpHeld + DownHeld + SpaceHeld, 0) << level;
    EXPECT_EQ(LevelOutcome, 0) << level;
    EXPECT_EQ(UpgradeDone, 0) << level;
    EXPECT_EQ(ShipSpeed, 0.1f) << level;

    // Spoiled after BeginLevel on purpose, so that the values checked below can only come from
    // BeginPlay, which resets the timer and derives the characteristics from the upgrade levels
    // again.
    FireTimer = 50.0f;
    Acceleration = ReloadFrames = MaxSpeed = TurnRate = 0.0f;
    WeaponPattern = 0;
    BeginPlay();
    EXPECT_EQ(FireTimer, 0.0f) << level;
    EXPECT_EQ(Acceleration, 0.5f);
    EXPECT_EQ(ReloadFrames, 9.0f);
    EXPECT_EQ(MaxSpeed, 3.5f);
    EXPECT_EQ(TurnRate, 2.0f);
    EXPECT_EQ(WeaponPattern, 4);
    ClearLevel();
  }
}

// The sound service on SDL's dummy audio, with the two sounds levels play.
class LevelSoundTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_EQ(OpenSoundService(), 1);
    for (int32_t soundId : {UpgradeScreenLoop, LevelClearedSound}) RenderSound(GameSoundPreset(soundId).text, soundId);
  }
  // Closes the service before the base class restores the clock and drains the events, the reverse
  // of SetUp.
  void TearDown() override {
    CloseSoundService();
    LevelTest::TearDown();
  }
};

TEST_F(LevelSoundTest, TheUpgradeLoopPlaysUntilPlayAndAClearedLevelSounds) {
  NewGame();
  ASSERT_TRUE(BeginLevel());
  EXPECT_EQ(BusySoundChannels(), 1);  // sound 8, looping
  // Far shorter than the sound's 3.68 s, so this shows that it keeps playing, not that it repeats;
  // UpgradeLoopCaptureTest covers the repeat.
  SDL_Delay(50);
  EXPECT_EQ(BusySoundChannels(), 1);
  BeginPlay();
  EXPECT_EQ(BusySoundChannels(), 0);
  ClearLevel();
  EXPECT_EQ(BusySoundChannels(), 1);  // sound 10
}

// What the upgrade screen plays, through SDL's disk driver at about eleven
// times real time: the device's stereo frames in a file.
class UpgradeLoopCaptureTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    path_ = MakeCaptureFile();
    ASSERT_FALSE(path_.empty());
    // SDL reads these variables when the audio device opens, so they must be set before
    // OpenSoundService.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_EQ(OpenSoundService(), 1);
  }
  void TearDown() override {
    CloseSoundService();
    // The environment belongs to the whole test process: left as it was, later tests that open the
    // service would go on writing to disk.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::remove(path_.c_str());
    LevelTest::TearDown();
  }
  // The leading :: picks the free function; without it the name would find this member, which
  // takes no argument.
  int64_t CapturedFrames() const { return ::CapturedFrames(path_); }
  // Closes the device; every frame it played, as left and right samples.
  std::vector<int16_t> Capture() {
    // Closing first ends the writing, so the file is complete when it is read. TearDown then
    // closes the service a second time.
    CloseSoundService();
    return ReadCapturedSamples(path_);
  }
  std::string path_;
};

// Samples are interleaved, left at 2 * frame and right after it. There is no bounds check: the
// caller keeps frame below half the capture's size.
bool FrameSilent(const std::vector<int16_t> &capture, int64_t frame) {
  return capture[2 * frame] == 0 && capture[2 * frame + 1] == 0;
}

// Sound 8 lasts 3.68 s; the screen plays it again and again until it closes.
TEST_F(UpgradeLoopCaptureTest, SoundEightPlaysPastItsLengthUntilTheScreenCloses) {
  std::vector<uint8_t> image;
  const RenderedSound rendered = RenderSoundImage(GameSoundPreset(UpgradeScreenLoop).text, image);
  RegisterSound(UpgradeScreenLoop, image.data(), static_cast<int32_t>(image.size()));
  // Bytes 24 to 27 of a WAV header hold the sample rate, lowest byte first.
  const int64_t rate = image[24] | image[25] << 8 | image[26] << 16 | image[27] << 24;
  // Rounds to the nearest frame by adding half the divisor. For 3 samples at 8000 Hz: (2 * 3 *
  // 44100 + 8000) / 16000 = 17, where the exact value is 16.54.
  const int64_t length = (int64_t{2} * rendered.kept * 44100 + rate) / (2 * rate);  // frames at the device
  // At least 3.6 s, so a much shorter sound cannot make the long wait below meaningless.
  ASSERT_GT(length, 44100 * 36 / 10);

  NewGame();
  // Counted from the start of the sound.
  ASSERT_TRUE(BeginLevel());
  // The device writes from the moment it opens, so frames already in the file are taken off the
  // count.
  const int64_t before = CapturedFrames();
  // Two whole plays and some: the screen runs on meanwhile. Bounded in time,
  // not in frames: on two busy cores the disk writer's thread gets far less
  // time than the screen's loop. A frame takes a millisecond or more, as in
  // the game (the test's clock makes the frame's own sleep return at once).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (CapturedFrames() < before + 2 * length + 8192) {
    ASSERT_TRUE(std::chrono::steady_clock::now() < deadline)
        << "the device stopped playing: " << CapturedFrames() - before << " of "
        << 2 * length + 8192 << " frames captured in 30 s";
    UpgradeFrame();
    ASSERT_EQ(UpgradeDone, 0);
    SDL_Delay(1);
  }
  EXPECT_EQ(BusySoundChannels(), 1) << "sound 8 ended with the upgrade screen still up";
  // Return ends the upgrade screen; the sound itself is stopped by BeginPlay.
  Push({KeyDown(SDLK_RETURN)});
  RunUpgradeScreen();
  BeginPlay();
  EXPECT_EQ(BusySoundChannels(), 0);
  const int64_t closed = CapturedFrames();
  // Lets the device write 8192 more frames after the stop, so the end of the capture can show
  // silence. The limit is about 10 s of sleeping.
  for (int32_t waited = 0; CapturedFrames() < closed + 8192; waited += 5) {
    ASSERT_LT(waited, 10000) << "the device stopped playing";
    SDL_Delay(5);
  }

  const std::vector<int16_t> capture = Capture();
  const int64_t frames = static_cast<int64_t>(capture.size() / 2);
  // Skips the silence written before the loop started. The exact offset does not matter, as each
  // frame is compared with the one a whole play later.
  int64_t first = 0;
  while (first < frames && FrameSilent(capture, first)) first++;
  // The comparison reads up to frame first + 2 * length - 1, so this also keeps it inside the
  // capture.
  ASSERT_LT(first + 2 * length, frames) << "too little played";
  // Counted, not checked one by one, so a mismatch gives one message and not one for each of some
  // 160000 frames.
  int64_t differing = 0;
  for (int64_t j = first; j < first + length; j++) {
    differing += capture[2 * j] != capture[2 * (j + length)] || capture[2 * j + 1] != capture[2 * (j + length) + 1];
  }
  EXPECT_EQ(differing, 0) << "the second play is not the first again";
  int64_t last = frames - 1;
  while (last > first && FrameSilent(capture, last)) last--;
  // Half of the 8192 frames waited for must be silent at the end; the other half leaves room for
  // sound still on its way to the file when the loop stopped.
  EXPECT_GE(frames - 1 - last, 4096) << "still sounding after the screen closed";
}

TEST_F(LevelTest, EndingALevelEmptiesEveryListButTheStars) {
  NewGame();
  ASSERT_TRUE(BeginLevel());
  // Every list gets an entry first, so that finding it empty afterwards means something.
  StarList->Add();
  FireWeapon(4);
  SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 1, 1);
  SpawnDebris(0, 0, 70, 40, 0.8f, -0.03f, 0, 0, 1, 0);
  ClearLevel();
  EXPECT_EQ(EnemyList->Count() + ShotList->Count() + SparkList->Count() + DebrisList->Count(), 0);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(StarList->Count(), 1);
}

TEST_F(LevelTest, SpawnPositionsDrawYBeforeX) {
  SeedRandom(1234);
  // Two statements fix the order of the draws. NewGame runs after the same seed, so it must not
  // draw a number before the first enemy's y.
  const int32_t y = Random(1500) - 750;
  const int32_t x = Random(1500) - 750;
  SeedRandom(1234);
  NewGame();
  ASSERT_TRUE(BeginLevel());
  EnemyList->Reset();
  const Enemy *enemy = static_cast<const Enemy *>(EnemyList->Next());
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->x, static_cast<float>(x));
  EXPECT_EQ(enemy->y, static_cast<float>(y));
}

TEST_F(LevelTest, SpawnPositionsCoverTheWholeSquare) {
  int32_t crowded = 1;  // the level with the most enemies
  for (int32_t level = 2; level <= LevelCount; level++)
    if (EnemiesOf(level) > EnemiesOf(crowded)) crowded = level;
  // A fixed seed makes the 500 rounds the same on every run, so reaching all four extremes is not
  // left to chance.
  SeedRandom(99);
  int32_t low[2] = {0, 0}, high[2] = {0, 0};
  for (int32_t round = 0; round < 500; round++) {
    NewGame();
    // BeginLevel moves on to the next level before it spawns, hence one less.
    Level = crowded - 1;
    ASSERT_TRUE(BeginLevel());
    EnemyList->Reset();
    while (const Enemy *enemy = static_cast<const Enemy *>(EnemyList->Next())) {
      const int32_t position[2] = {static_cast<int32_t>(enemy->x), static_cast<int32_t>(enemy->y)};
      for (int32_t axis = 0; axis < 2; axis++) {
        low[axis] = std::min(low[axis], position[axis]);
        high[axis] = std::max(high[axis], position[axis]);
      }
    }
    // These rounds never go through EndLevel, so the enemies are removed by hand.
    ClearEnemies();
  }
  EXPECT_EQ(low[0], -750);
  EXPECT_EQ(low[1], -750);
  // Both ends are reached, so Random(1500) gives 0 to 1500 inclusive, 1501 values.
  EXPECT_EQ(high[0], 750);
  EXPECT_EQ(high[1], 750);
}

// In the child: any output fails the death test.
int32_t CreditsBeforeQuit = 0;
// Runs as an exit handler, after EndLevel has done its clearing but while the lists can still be
// read.
void CheckNothingPaidAtExit() {
  const bool cleared = EnemyList->Count() + ShotList->Count() + SparkList->Count() +
                           DebrisList->Count() == 0 && EnemyCount == 0;
  if (!cleared) std::fputs("lists not cleared\n", stderr);
  if (Credits != CreditsBeforeQuit) std::fputs("a reward was paid\n", stderr);
}

void QuitFromPlay() {
  NewGame();
  BeginLevel();
  // Taken before the exit, as the handler has nothing else to compare the credits with.
  CreditsBeforeQuit = Credits;
  FireWeapon(4);
  SpawnSpark(0, 0, 50, 1, 0.01f, 0, 0, 1, 1, 1);
  std::atexit(CheckNothingPaidAtExit);
  LevelOutcome = 2;
  EndLevel();
  // Reached only if EndLevel returns; the text then breaks the match on empty output.
  std::fputs("went on after Escape\n", stderr);
}

TEST_F(LevelTest, EscapeEndsTheProcessAfterClearingWithoutAReward) {
  // This style runs the test program afresh for the child, so threads started by earlier tests are
  // not carried into it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(QuitFromPlay(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
