// Whole screens of the game, pixel for pixel: the real start-up and the real
// frames drawn through OpenGL (Mesa) in this process, with the random source
// seeded and a clock stepped by hand, so every run draws the same frames.
// Each frame is read back from the window after its swap and compared, as
// a checksum of all its pixels, with what the game has always drawn there.
// A change inside the drawing layer that moves a single pixel shows here.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "base/state.h"
#include "game/levels.h"
#include "game/play.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/upgrade.h"
#include "sound/sound_service.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "world/enemies.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/world.h"

namespace {

// Every frame lasts 17 ms: FrameFactor 1.02.
int32_t StepClockNow = 0;
int32_t StepClock() { return StepClockNow; }
void NextFrameTime() { StepClockNow += 17; }

uint64_t Fnv1a(const std::vector<uint8_t> &bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

class ScreenPixelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new VirtualDisplay;
    if (!StartVirtualDisplay(*server)) return;
    setenv("DISPLAY", server->name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    SetClockSource(StepClock);
    SeedRandom(20261218);
    StartUp();  // exits when there is no window to draw in
    window = FindWindow(server->name, "Zorvantike");
  }
  // Off the server before it goes.
  static void TearDownTestSuite() {
    SetClockSource(nullptr);
    CloseSoundService();
    SDL_Quit();
    delete server;
  }

  void SetUp() override {
    ASSERT_TRUE(server->error.empty()) << server->error;
    ASSERT_NE(window, 0u);
  }

  // The frame now on the window, as the player sees it.
  static std::string ShownChecksum(const std::string &what) {
    Image shot;
    std::string error;
    if (!GrabWindow(server->name, window, shot, &error)) {
      ADD_FAILURE() << what << ": " << error;
      return "";
    }
    if (const char *dir = std::getenv("ZORVANTIKE_SCREENSHOT_DIR")) {
      WritePng(std::string(dir) + "/pixels-" + what + ".png", shot);
    }
    return Hex(Fnv1a(shot.rgb));
  }

  static VirtualDisplay *server;
  static XWindowId window;
};
VirtualDisplay *ScreenPixelsTest::server;
XWindowId ScreenPixelsTest::window;

// Level 5 at its heaviest, as in the frame benchmark: split rocks, orbs,
// a volley in the air, sparks and fireballs everywhere.
void LoadBusyLevel() {
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  Level = 5;
  for (int32_t i = 0; i < 60; i++) SpawnEnemy(3, Random(1000) - 500, Random(1000) - 500);
  for (int32_t i = 0; i < 15; i++) SpawnEnemy(2, Random(1000) - 500, Random(1000) - 500);
  for (int32_t i = 0; i < 12; i++) SpawnEnemy(4, Random(1000) - 500, Random(1000) - 500);
  for (int32_t i = 0; i < 6; i++) FireWeapon(4);
  for (int32_t i = 0; i < 100; i++) SpawnSpark(Random(600) - 300, Random(600) - 300, 1e9f, 1, 0, 0, 0, 1, 0.8f, 0.7f);
  for (int32_t i = 0; i < 60; i++)
    SpawnDebris(Random(600) - 300, Random(600) - 300, 1e9f, 40, 0.8f, 0, 0, 0,
                i % 2 ? DebrisTextureB : DebrisTextureA, 1);
}

// One walk through the three screens: the title, the upgrade screen of
// level 1, play with the ship turning and firing into rocks placed in its
// way (hits, sparks, splits, debris), then a crowded level 5.
TEST_F(ScreenPixelsTest, EveryScreenDrawsTheSamePixelsAsAlways) {
  struct Shown {
    std::string what;
    std::string checksum;
  };
  std::vector<Shown> shown;
  auto frame = [&](const std::string &what, void (*draw)(), bool keep) {
    NextFrameTime();
    draw();
    if (keep) shown.push_back({what, ShownChecksum(what)});
  };

  frame("title-1", [] { TitleFrame(); }, true);
  frame("title-2", [] { TitleFrame(); }, true);

  NewGame();
  ASSERT_TRUE(BeginLevel());
  for (int32_t i = 1; i <= 8; i++) frame("upgrade-" + std::to_string(i), UpgradeFrame, i == 1 || i == 8);

  BeginPlay();
  for (int32_t i = 0; i < 6; i++) SpawnEnemy(i % 2 ? 5 : 1, 40 * i - 100, -120 - 30 * i);
  LeftHeld = 1;
  UpHeld = 1;
  SpaceHeld = 1;
  for (int32_t i = 1; i <= 90; i++) {
    if (i == 40) LeftHeld = 0;
    frame("play-" + std::to_string(i), PlayFrame, i == 1 || i % 15 == 0);
  }
  LeftHeld = UpHeld = SpaceHeld = 0;

  LoadBusyLevel();
  for (int32_t i = 1; i <= 3; i++) frame("busy-" + std::to_string(i), PlayFrame, true);

  // Through the classic SDL 1.2.15 some of these frames come out a few
  // pixels different (in the letters), with this drawing layer as with the
  // one before it: each library has its own column. The 32-bit x86 build
  // makes the same drawing calls (the replay test pins the game's calls),
  // yet a few frames with turned pictures land on other pixels there: the
  // difference lies below the drawing layer, in the 32-bit GL and Mesa
  // libraries, so that build has columns of its own. Each pair of columns:
  // sdl12-compat over SDL 2, then SDL 1.2.15.
  struct Expected {
    const char *what;
    const char *onX8664[2];
    const char *onI386[2];
  };
  const Expected expected[] = {
      {"title-1", {"0x026c34272667a152", "0x026c34272667a152"}, {"0x026c34272667a152", "0x026c34272667a152"}},
      {"title-2", {"0x026c34272667a152", "0x026c34272667a152"}, {"0x026c34272667a152", "0x026c34272667a152"}},
      {"upgrade-1", {"0x991a271ca391c07b", "0x948366efbb401769"}, {"0x991a271ca391c07b", "0x948366efbb401769"}},
      {"upgrade-8", {"0x48be76155e632068", "0x4d3fbc348213c3be"}, {"0x48be76155e632068", "0x4d3fbc348213c3be"}},
      {"play-1", {"0x873fbfbb11f682c2", "0x873fbfbb11f682c2"}, {"0x873fbfbb11f682c2", "0x873fbfbb11f682c2"}},
      {"play-15", {"0xc2dfcdfb8fadec1d", "0xc2dfcdfb8fadec1d"}, {"0xc2dfcdfb8fadec1d", "0xc2dfcdfb8fadec1d"}},
      {"play-30", {"0x036fe7b869f53ce1", "0x036fe7b869f53ce1"}, {"0x036fe7b869f53ce1", "0x036fe7b869f53ce1"}},
      {"play-45", {"0xb571665c2f9270b6", "0xa33125c44f09b068"}, {"0xa33125c44f09b068", "0xa33125c44f09b068"}},
      {"play-60", {"0x76d54423a91ccc77", "0x76d54423a91ccc77"}, {"0x76d54423a91ccc77", "0x76d54423a91ccc77"}},
      {"play-75", {"0xe466414df2600547", "0xe466414df2600547"}, {"0xe466414df2600547", "0xe466414df2600547"}},
      {"play-90", {"0x42907843262ed53d", "0x42907843262ed53d"}, {"0x42907843262ed53d", "0x42907843262ed53d"}},
      {"busy-1", {"0x60b3dc75875f693f", "0x60b3dc75875f693f"}, {"0xa008e8c7a3891f33", "0x3b550b950e9cfeb0"}},
      {"busy-2", {"0x85e15a61b776984b", "0x871cee4bbeab4893"}, {"0x383478eb13cf4d6c", "0x7dac5ed999e43304"}},
      {"busy-3", {"0x25aaad0f05f32b03", "0x3288b9f125cdf7ea"}, {"0x40e144782a252eee", "0x40e144782a252eee"}},
  };
  const SDL_version *linked = SDL_Linked_Version();
  const bool classicSdl = linked->major == 1 && linked->minor == 2 && linked->patch < 50;
#if defined(__i386__)
  const auto column = [&](const Expected &e) { return e.onI386[classicSdl]; };
#else
  const auto column = [&](const Expected &e) { return e.onX8664[classicSdl]; };
#endif
  EXPECT_EQ(shown.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < shown.size() && i < sizeof expected / sizeof expected[0]; i++) {
    EXPECT_EQ(shown[i].what, expected[i].what);
    EXPECT_EQ(shown[i].checksum, column(expected[i])) << shown[i].what;
  }
  // What this run drew, for a deliberate change of the art.
  if (HasFailure()) {
    std::printf("SDL %d.%d.%d drew:\n", linked->major, linked->minor, linked->patch);
    for (const Shown &s : shown) std::printf("      {\"%s\", \"%s\"},\n", s.what.c_str(), s.checksum.c_str());
  }
}

}  // namespace
