// Whole screens of the game, pixel for pixel: the real start-up and the real
// frames drawn through OpenGL (Mesa) in this process, with the random source
// seeded and a clock stepped by hand, so every run draws the same frames.
// Each frame is read back from the window after its swap and compared, as
// a checksum of all its pixels, with what the game has always drawn there
// (screen_pixels.inc, written by `make goldens`). A change inside the
// drawing layer that moves a single pixel shows here. Each screen that
// matches is kept in the build folder (screen-pixels/reference/), so a
// later failure can show it beside what that run drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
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
#include "support/game_window.h"
#include "support/golden.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "world/enemies.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/stars.h"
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

// Through the classic SDL 1.2.15 some of these frames come out a few pixels
// different (in the letters), with this drawing layer as with the one
// before it: each library has its own column. The 32-bit x86 build makes
// the same drawing calls (the replay test pins the game's calls), yet a few
// frames with turned pictures land on other pixels there: the difference
// lies below the drawing layer, in the 32-bit GL and Mesa libraries, so
// that build has columns of its own.
constexpr int32_t ScreenColumns = 4;
const char *const ColumnNames[ScreenColumns] = {"x86-64 on sdl12-compat", "x86-64 on SDL 1.2.15",
                                                "i386 on sdl12-compat", "i386 on SDL 1.2.15"};

struct ExpectedScreen {
  const char *what;  // screen-frame, as the walk below names it
  const char *columns[ScreenColumns];
};

const ExpectedScreen ExpectedScreens[] = {
#include "screen_pixels.inc"
};

int32_t ThisBuildsColumn() {
  const SDL_version *linked = SDL_Linked_Version();
  const bool classicSdl = linked->major == 1 && linked->minor == 2 && linked->patch < 50;
#if defined(__i386__)
  return 2 + classicSdl;
#else
  return classicSdl;
#endif
}

const ExpectedScreen *ExpectedOf(const std::string &what) {
  for (const ExpectedScreen &screen : ExpectedScreens)
    if (what == screen.what) return &screen;
  return nullptr;
}

// One frame of the walk, as the window showed it.
struct Shown {
  std::string screen;  // title, upgrade, play or busy
  int32_t frame;       // counted from 1 within its screen
  int32_t walkFrame;   // counted from 1 over the whole walk
  std::string what;    // "play-45"
  Image shot;
  std::string checksum;
};

// This build's pictures: the screens of its last passing run and those of
// a failure, beside the game it built.
std::string PixelsDir() {
  const std::string binary = ZORVANTIKE_BINARY;
  return binary.substr(0, binary.rfind('/') + 1) + "screen-pixels";
}

std::string ReferencePath(const std::string &what, const std::string &checksum) {
  return PixelsDir() + "/reference/" + what + "-" + checksum + ".png";
}

// The PNG writer stores its pixels unpacked; ImageMagick packs them to a
// few per cent. When it cannot, the stored picture stays.
bool WritePackedPng(const std::string &path, const Image &image) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const std::string stored = path + ".stored.png";
  if (!WritePng(stored, image)) return false;
  const ProcessResult packed = RunProcess({"convert", stored, "-define", "png:compression-level=9", path});
  if (packed.exitCode == 0) return std::filesystem::remove(stored, ignored);
  std::filesystem::rename(stored, path, ignored);
  return !ignored;
}

bool ReadPng(const std::string &path, Image &image) {
  const ProcessResult result = RunProcess({"convert", path, "-depth", "8", "ppm:-"});
  return result.exitCode == 0 && ParsePpm(result.out, image);
}

// A screen that matches becomes the reference of its checksum, in place of
// any other picture of that screen.
void KeepReference(const Shown &shown) {
  const std::string path = ReferencePath(shown.what, shown.checksum);
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) return;
  for (const auto &entry : std::filesystem::directory_iterator(PixelsDir() + "/reference", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, shown.what.size() + 1, shown.what + "-") == 0) std::filesystem::remove(entry.path(), ignored);
  }
  WritePackedPng(path, shown.shot);
}

// Expected, actual and the pixels that differ (magenta, over the actual
// picture dimmed), side by side; counts the pixels that differ.
Image SideBySide(const Image &expected, const Image &actual, int64_t &differing) {
  const int32_t width = std::max(expected.width, actual.width);
  const int32_t height = std::max(expected.height, actual.height);
  Image sheet = MakeImage(3 * width, height);
  differing = 0;
  for (int32_t y = 0; y < height; y++) {
    for (int32_t x = 0; x < width; x++) {
      const Rgb was = expected.Pixel(x, y), is = actual.Pixel(x, y);
      sheet.SetPixel(x, y, was);
      sheet.SetPixel(width + x, y, is);
      const bool differs = was != is;
      differing += differs;
      sheet.SetPixel(2 * width + x, y,
                     differs ? Rgb{255, 0, 255}
                             : Rgb{static_cast<uint8_t>(is.r / 4), static_cast<uint8_t>(is.g / 4),
                                   static_cast<uint8_t>(is.b / 4)});
    }
  }
  return sheet;
}

// What a failure of one screen says, after writing its pictures.
std::string ExplainDifference(const Shown &shown, const std::string &expected) {
  std::string text = "screen " + shown.screen + ", frame " + std::to_string(shown.frame) + " (frame " +
                     std::to_string(shown.walkFrame) + " of the walk) differs on " +
                     ColumnNames[ThisBuildsColumn()] + ": got " + shown.checksum + ", expected " +
                     (expected.empty() ? "(none pinned)" : expected) + "\n";
  const std::string failed = PixelsDir() + "/failed/" + shown.what + ".png";
  Image reference;
  if (!expected.empty() && ReadPng(ReferencePath(shown.what, expected), reference)) {
    int64_t differing = 0;
    const Image sheet = SideBySide(reference, shown.shot, differing);
    const bool written = WritePackedPng(failed, sheet);
    text += "  " + std::to_string(differing) + " of " +
            std::to_string(int64_t{shown.shot.width} * shown.shot.height) + " pixels differ";
    if (reference.width != shown.shot.width || reference.height != shown.shot.height)
      text += " (the sizes differ too: " + std::to_string(reference.width) + "x" + std::to_string(reference.height) +
              " expected)";
    text += written ? "; expected | actual | differences: " + failed + "\n" : "; " + failed + " cannot be written\n";
  } else {
    const bool written = WritePackedPng(failed, shown.shot);
    text += "  no picture of the expected screen at hand (a passing run of this build keeps one in " + PixelsDir() +
            "/reference); " + (written ? "this run's: " + failed : failed + " cannot be written") + "\n";
  }
  return text;
}

// The table with this build's column as this run drew it, the others as
// they are, in the form of screen_pixels.inc.
std::string TableText(const std::vector<Shown> &shown) {
  std::string text = "// The screens' pixel checksums (tests/window/screen_pixels_test.cpp), a row\n"
                     "// a screen, a column a build:";
  for (int32_t column = 0; column < ScreenColumns; column++)
    text += std::string(column ? "," : "") + (column % 2 ? " " : "\n//   ") + ColumnNames[column];
  text += ".\n// Written by `make goldens`.\n// clang-format off\n";
  for (const Shown &s : shown) {
    const ExpectedScreen *pinned = ExpectedOf(s.what);
    text += "{\"" + s.what + "\", {";
    for (int32_t column = 0; column < ScreenColumns; column++) {
      const std::string value = column == ThisBuildsColumn() ? s.checksum : pinned ? pinned->columns[column] : "";
      text += std::string(column ? ", " : "") + "\"" + value + "\"";
    }
    text += "}},\n";
  }
  return text + "// clang-format on\n";
}

// The README's pictures in docs/: frames of the walk as the first column's
// build draws them. `make goldens` writes them from that build, which also
// checks them, so they show the game as it is.
struct ReadmePicture {
  const char *file;  // in docs/
  const char *what;  // the frame of the walk
};
const ReadmePicture ReadmePictures[] = {
    {"title.png", "title-1"}, {"upgrade.png", "upgrade-8"}, {"play.png", "play-45"}};
constexpr int32_t ReadmePictureColumn = 0;

bool SamePixels(const Image &a, const Image &b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Start-up draws from the random source for every noise sound before it
// places the stars; placed again from a seed of their own, they (and all
// that is drawn from the source after them) no longer move when a sound, or
// any other draw, is added to start-up.
constexpr uint64_t StarSeed = 20261218;
void PlaceStarsFromTheirOwnSeed() {
  delete StarList;
  StarList = new EntityList(sizeof(Star));
  SeedRandom(StarSeed);
  PopulateStars();
}

bool EveryStartUpStep(StartUpStep) { return true; }

class ScreenPixelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new VirtualDisplay;
    if (!StartVirtualDisplay(*server)) return;
    setenv("DISPLAY", server->name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    // The game's start-up leaves out ClearState, its record being zero at
    // process start; here the walk may have run before (--gtest_repeat),
    // leaving the upgrade screen's selection, the ship's heading and the
    // rest behind, so every step runs, and the clock starts again at 0 as
    // the record's LastFrameTime does.
    StepClockNow = 0;
    SetClockSource(StepClock);
    SeedRandom(20261218);
    FailIfTheProcessEndsDuring("StartUp");  // it exits when there is no window to draw in
    StartUp(EveryStartUpStep);
    ProcessMayEndAgain();
    PlaceStarsFromTheirOwnSeed();
    window = FindWindow(server->name, "Zorvantike");
    if (window == 0) windowError = LastXToolFailure();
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
    ASSERT_NE(window, 0u) << windowError;
  }

  // The frame now on the window, as the player sees it.
  static void Grab(Shown &shown) {
    std::string error;
    if (!GrabWindow(server->name, window, shown.shot, &error)) {
      ADD_FAILURE() << shown.what << ": " << error;
      return;
    }
    if (const char *dir = std::getenv("ZORVANTIKE_SCREENSHOT_DIR")) {
      WritePng(std::string(dir) + "/pixels-" + shown.what + ".png", shown.shot);
    }
    shown.checksum = Hex(Fnv1a(shown.shot.rgb));
  }

  static VirtualDisplay *server;
  static XWindowId window;
  static std::string windowError;
};
VirtualDisplay *ScreenPixelsTest::server;
XWindowId ScreenPixelsTest::window;
std::string ScreenPixelsTest::windowError;

// Level 5 at its heaviest, as in the frame benchmark: split rocks, orbs,
// a volley in the air, sparks and fireballs everywhere.
void LoadBusyLevel() {
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  Level = 5;
  for (int32_t i = 0; i < 60; i++) SpawnEnemy(SmallRock, Random(1000) - 500, Random(1000) - 500);
  for (int32_t i = 0; i < 15; i++) SpawnEnemy(MediumRock, Random(1000) - 500, Random(1000) - 500);
  for (int32_t i = 0; i < 12; i++) SpawnEnemy(Orb, Random(1000) - 500, Random(1000) - 500);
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
  std::error_code ignored;
  std::filesystem::remove_all(PixelsDir() + "/failed", ignored);  // the pictures of an earlier run's failure
  std::vector<Shown> shown;
  int32_t walkFrame = 0;
  auto frame = [&](const std::string &screen, int32_t index, void (*draw)(), bool keep) {
    NextFrameTime();
    draw();
    walkFrame++;
    if (!keep) return;
    shown.push_back({screen, index, walkFrame, screen + "-" + std::to_string(index), {}, ""});
    Grab(shown.back());
  };

  frame("title", 1, [] { TitleFrame(); }, true);
  frame("title", 2, [] { TitleFrame(); }, true);

  NewGame();
  ASSERT_TRUE(BeginLevel());
  for (int32_t i = 1; i <= 8; i++) frame("upgrade", i, UpgradeFrame, i == 1 || i == 8);

  BeginPlay();
  // Three large rocks in a slanting line ahead of the ship.
  for (int32_t i = 0; i < 6; i += 2) SpawnEnemy(LargeRock, 40 * i - 100, -120 - 30 * i);
  LeftHeld = 1;
  UpHeld = 1;
  SpaceHeld = 1;
  for (int32_t i = 1; i <= 90; i++) {
    if (i == 40) LeftHeld = 0;
    frame("play", i, PlayFrame, i == 1 || i % 15 == 0);
  }
  LeftHeld = UpHeld = SpaceHeld = 0;

  LoadBusyLevel();
  for (int32_t i = 1; i <= 3; i++) frame("busy", i, PlayFrame, true);

  const int32_t column = ThisBuildsColumn();
  for (const Shown &s : shown) {
    const ExpectedScreen *pinned = ExpectedOf(s.what);
    const std::string expected = pinned ? pinned->columns[column] : "";
    if (!s.checksum.empty() && s.checksum == expected) {
      KeepReference(s);
      continue;
    }
    if (s.checksum.empty()) continue;  // not grabbed: reported above
    ADD_FAILURE() << ExplainDifference(s, expected) << (pinned ? "" : "  screen_pixels.inc has no row for it\n")
                  << GoldenHint;
  }
  for (const ExpectedScreen &pinned : ExpectedScreens) {
    bool drawn = false;
    for (const Shown &s : shown) drawn = drawn || s.what == pinned.what;
    EXPECT_TRUE(drawn) << "screen_pixels.inc pins " << pinned.what << ", which the walk no longer shows; "
                       << GoldenHint;
  }
  for (const ReadmePicture &picture : ReadmePictures) {
    const Shown *kept = nullptr;
    for (const Shown &s : shown) kept = s.what == picture.what ? &s : kept;
    if (kept == nullptr) {
      ADD_FAILURE() << "docs/" << picture.file << " shows " << picture.what << ", which the walk no longer shows";
      continue;
    }
    if (!GoldenDir().empty()) {
      EXPECT_TRUE(WritePng(GoldenDir() + "/" + picture.file, kept->shot)) << GoldenDir();
    }
    const ExpectedScreen *pinned = ExpectedOf(kept->what);
    if (column != ReadmePictureColumn || !pinned || kept->checksum != pinned->columns[column]) continue;
    Image readme;
    const std::string path = std::string(ZORVANTIKE_SOURCE_DIR) + "/docs/" + picture.file;
    EXPECT_TRUE(ReadPng(path, readme) && SamePixels(readme, kept->shot))
        << "docs/" << picture.file << " is not " << picture.what << " as this build draws it; " << GoldenHint;
  }
  if (!GoldenDir().empty()) {
    EXPECT_TRUE(WriteGoldenFile("screen_pixels.inc", TableText(shown))) << GoldenDir();
  }
  if (!HasFailure()) {
    EXPECT_EQ(TableText(shown), PinnedFileText("tests/window/screen_pixels.inc")) << "written otherwise than pinned";
  }
}

}  // namespace
