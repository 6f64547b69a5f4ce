// The real game binary in a virtual X server, played as a player would:
// real clicks and keys through xdotool, screenshots read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gfx/font.h"
#include "gfx/textures.h"
#include "support/game_start.h"
#include "support/process.h"
#include "support/screen_text.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "support/x_window.h"

namespace {

const char *const Caption = ".:Zorvantike32k:. .:Kw^Bel:.  .:ux:.";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int32_t CountPixels(const Image &image, int32_t x, int32_t y, int32_t w, int32_t h,
                    bool (*test)(Rgb)) {
  int32_t count = 0;
  for (int32_t row = y; row < y + h; row++)
    for (int32_t column = x; column < x + w; column++) count += test(image.Pixel(column, row));
  return count;
}

// Pixels of the shot dots on the radar: (1.0, 0.1, 0.1).
bool IsRadarShot(Rgb colour) { return colour.r > 240 && colour.g < 40 && colour.b < 40; }

// Where the test may leave screenshots for the README.
void KeepScreenshot(const Image &image, const char *name) {
  if (const char *dir = std::getenv("ZORVANTIKE_SCREENSHOT_DIR")) {
    WritePng(std::string(dir) + "/" + name + ".png", image);
  }
}

bool SamplesAllZero(const std::string &capture, size_t from, size_t to) {
  for (size_t i = from; i < to && i < capture.size(); i++) {
    if (capture[i] != 0) return false;
  }
  return true;
}

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
    audioFile = MakeTempFile("zorvantike-audio-", ".raw");
    ASSERT_FALSE(audioFile.empty());
  }
  void TearDown() override {
    if (game.pid > 0) KillProcess(game);
    std::remove(audioFile.c_str());
  }
  void StartGame() {
    StartedGame started;
    const bool shown = StartGameWithWindow(
        started, ZORVANTIKE_BINARY, display,
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile, "SDL_DISKAUDIODELAY=11"});
    game = std::move(started.process);
    window = started.window;
    ASSERT_TRUE(shown) << started.error;
  }
  // Screenshots of the window until `ready` holds, at most timeoutMs.
  Image WaitForScreen(bool (*ready)(const Image &), int timeoutMs = 10000, bool required = true) {
    Image image;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
      std::string error;
      if (GrabWindow(display.name, window, image, &error) && ready(image)) return image;
      Pause(100);
    }
    if (required) {
      ADD_FAILURE() << "the expected screen did not appear within " << timeoutMs << " ms; the last screenshot: "
                    << image.width << " x " << image.height << ", (5, 0) " << image.Pixel(5, 0) << ", (45, 145) "
                    << image.Pixel(45, 145) << "; the game: " << DescribeEnd(game);
    }
    return image;
  }

  VirtualDisplay display;
  ChildProcess game;
  XWindowId window = 0;
  std::string audioFile;
};

bool TitleShown(const Image &image) {
  return CountPixels(image, 177, 110, 26 * 15, 26, IsWhite) > 500;
}
bool UpgradeShown(const Image &image) {
  return ColourDistance(image.Pixel(45, 145), RgbFromUnit(0.6f, 0.4f, 0.5f)) <= 2;
}
bool PlayShown(const Image &image) {
  return image.width == 800 && !UpgradeShown(image) && !TitleShown(image);
}
bool ShotsOrTheNextLevel(const Image &image) {
  return CountPixels(image, 300, 250, 200, 200, IsRadarShot) > 0 || UpgradeShown(image);
}

TEST_F(GameWindowTest, ThePlayerGoesFromTheTitleThroughTheUpgradeScreenIntoPlayAndQuits) {
  StartGame();
  EXPECT_EQ(WindowTitle(display.name, window), Caption);

  // Title: the background blends its two colours from top to bottom, and
  // both texts stand in white where they belong.
  Image title = WaitForScreen(TitleShown);
  KeepScreenshot(title, "title");
  EXPECT_EQ(title.width, 800);
  EXPECT_EQ(title.height, 600);
  EXPECT_LE(ColourDistance(title.Pixel(5, 0), RgbFromUnit(0.4f, 0.1f, 0.2f)), 3);
  EXPECT_LE(ColourDistance(title.Pixel(5, 599), RgbFromUnit(0.1f, 0.05f, 0.05f)), 3);
  EXPECT_LE(ColourDistance(title.Pixel(5, 300), RgbFromUnit(0.25f, 0.075f, 0.125f)), 4);
  EXPECT_GT(CountPixels(title, 117, 400, 16 * 30, 16, IsWhite), 300);
  EXPECT_EQ(CountPixels(title, 0, 150, 800, 240, IsWhite), 0);
  EXPECT_EQ(TextMismatches(title, "INTRO LATER...PRESS LEFT MOUSE", 100, 400), 0);
  const size_t titleAudio = ReadFileBytes(audioFile).size();

  // A click with the left button starts a new game at its upgrade screen.
  ASSERT_TRUE(ClickMouse(display.name, window, 400, 300, 1)) << LastXToolFailure();
  Image upgrade = WaitForScreen(UpgradeShown);
  Pause(600);  // let the upgrade screen's loop play a while
  std::string grabError;
  ASSERT_TRUE(GrabWindow(display.name, window, upgrade, &grabError)) << grabError;
  KeepScreenshot(upgrade, "upgrade");
  const Rgb panel = RgbFromUnit(0.6f, 0.4f, 0.5f);
  const Rgb boxOverPanel = RgbFromUnit(0.55f, 0.35f, 0.45f);
  struct Probe {
    int32_t x, y;
    Rgb colour;
  };
  const Probe probes[] = {
      {45, 145, panel},         {755, 235, panel},  {45, 375 + 30, panel}, {505, 495, panel},
      {150, 220, boxOverPanel}, {400, 350, boxOverPanel}, {400, 480, boxOverPanel},
      {640, 365, panel},  // the second panel under the last box of its row
  };
  for (const Probe &probe : probes) {
    EXPECT_LE(ColourDistance(upgrade.Pixel(probe.x, probe.y), probe.colour), 3)
        << "(" << probe.x << ", " << probe.y << ") is " << upgrade.Pixel(probe.x, probe.y);
  }
  // Box 9 stands on the background, not on a panel.
  EXPECT_GT(ColourDistance(upgrade.Pixel(650, 480), panel), 20);
  EXPECT_EQ(TextMismatches(upgrade, "LEVEL:1", 650, 1), 0);
  EXPECT_EQ(TextMismatches(upgrade, "ENEMYS:1", 300, 1), 0);
  EXPECT_EQ(TextMismatches(upgrade, "SCORE:0", 10, 1), 0);
  EXPECT_GT(CountPixels(upgrade, 391, 80, 20, 20, IsWhite), 40);  // the credits, "4"
  const size_t upgradeAudio = ReadFileBytes(audioFile).size();

  // Return: play. The ship stands at (400, 350) pointing up, stars around.
  // The upgrade screen tests one event for Return and one for the middle
  // button a frame, and every seventh frame four more for the cursor keys: a
  // Return that one of those takes is gone, so press again as a player would.
  Image play;
  for (int32_t press = 0; press < 8 && !PlayShown(play); press++) {
    ASSERT_TRUE(SendKey(display.name, window, "Return")) << LastXToolFailure();
    play = WaitForScreen(PlayShown, 1000, false);
  }
  ASSERT_TRUE(PlayShown(play)) << "Return never started play";
  Pause(300);
  ASSERT_TRUE(GrabWindow(display.name, window, play, &grabError)) << grabError;
  int32_t shipMismatches = 0;
  for (int32_t c = 0; c < 32; c++) {
    for (int32_t r = 0; r < 32; r++) {
      const uint8_t *pixel = &ShipImage[4 * (32 * c + r)];
      if (pixel[3] != 255) continue;
      const Rgb expected{pixel[0], pixel[1], pixel[2]};
      shipMismatches += ColourDistance(play.Pixel(384 + c, 334 + r), expected) > 2;
    }
  }
  EXPECT_EQ(shipMismatches, 0);
  EXPECT_GT(CountPixels(play, 0, 20, 800, 580, IsWhite), 30);  // stars
  EXPECT_EQ(TextMismatches(play, "LEVEL:1", 650, 1), 0);

  // Fly: hold up and left and fire, until the shots show on the radar (on
  // a loaded machine a frame can take a tenth of a second or more, and
  // play takes one event a frame).
  const size_t beforeShots = ReadFileBytes(audioFile).size();
  ASSERT_TRUE(SendKeyDown(display.name, window, "Up")) << LastXToolFailure();
  ASSERT_TRUE(SendKeyDown(display.name, window, "Left")) << LastXToolFailure();
  ASSERT_TRUE(SendKeyDown(display.name, window, "space")) << LastXToolFailure();
  // Level 1 is a single orb, which a volley or the ship itself can destroy
  // at once: then the level is cleared and the upgrade screen of level 2
  // shows, without a radar.
  Pause(400);
  const Image firing = WaitForScreen(ShotsOrTheNextLevel);
  KeepScreenshot(firing, "play");
  ASSERT_TRUE(SendKeyUp(display.name, window, "space")) << LastXToolFailure();
  ASSERT_TRUE(SendKeyUp(display.name, window, "Left")) << LastXToolFailure();
  ASSERT_TRUE(SendKeyUp(display.name, window, "Up")) << LastXToolFailure();
  EXPECT_TRUE(ShotsOrTheNextLevel(firing)) << "no shots on the radar";
  // Held keys repeat every 2 ms and play takes one event a frame: let the
  // queue drain, or the Escape below would find it full.
  Pause(1500);
  const std::string capture = ReadFileBytes(audioFile);

  // Escape ends the process at once, with code 0 and nothing on stdout. On
  // a loaded machine frames are slow, the repeats still queued ahead of the
  // Escape go one a frame, and a queue they have filled (SDL's holds 128
  // events) drops the Escape itself: press again, as a player would. The
  // ship flies on, and may clear the level by ramming the orb: on the
  // upgrade screen, Return goes into the next level's play first.
  bool ended = false;
  int32_t presses = 0;
  Image last;
  while (!ended && presses < 10) {
    if (GrabWindow(display.name, window, last) && UpgradeShown(last)) {
      ASSERT_TRUE(SendKey(display.name, window, "Return")) << LastXToolFailure();
      Pause(500);
    }
    // A window that is gone takes no key: the game is on its way out.
    if (!SendKey(display.name, window, "Escape")) {
      ASSERT_TRUE(WaitForExit(game, 5000)) << "the window is gone, the game still runs: " << LastXToolFailure();
      break;
    }
    presses++;
    ended = WaitForExit(game, 3000);
  }
  ASSERT_TRUE(game.finished) << "still running after " << presses << " presses of Escape, 3 s apart; the last screen: "
                            << (UpgradeShown(last) ? "upgrade" : TitleShown(last) ? "title" : PlayShown(last) ? "play" : "none");
  EXPECT_EQ(ExitCode(game), 0) << DescribeEnd(game);
  EXPECT_EQ(ReadStdout(game), "");

  // What the player heard: nothing on the title, the upgrade loop, shots.
  EXPECT_TRUE(SamplesAllZero(capture, 0, titleAudio));
  EXPECT_FALSE(SamplesAllZero(capture, titleAudio, upgradeAudio)) << "upgrade screen silent";
  EXPECT_FALSE(SamplesAllZero(capture, beforeShots, capture.size())) << "firing silent";
}

TEST_F(GameWindowTest, TerminationSignalsEndTheGame) {
  for (int signal : {SIGTERM, SIGINT}) {
    StartGame();
    WaitForScreen(TitleShown);
    ASSERT_EQ(kill(game.pid, signal), 0);
    ASSERT_TRUE(WaitForExit(game, 3000)) << "signal " << signal << " did not end the game";
    EXPECT_EQ(TermSignal(game), signal) << DescribeEnd(game);
  }
}

// An X server without OpenGL: video starts, the OpenGL mode cannot be set.
TEST(GameWithoutOpenGLTest, TakesTheDisplayExit) {
  VirtualDisplay display;
  display.serverOptions = {"-extension", "GLX"};
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  const ProcessResult result =
      RunProcess({ZORVANTIKE_BINARY}, {DisplayVariable(display), "SDL_AUDIODRIVER=dummy"}, 10000);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

// The lines of `err` that do not start with `prefix`.
std::string WithoutLinesStarting(const std::string &err, const std::string &prefix) {
  std::string kept;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.rfind(prefix, 0) != 0) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

// Mesa's loader reports a driver it cannot load on stderr itself, whatever
// the program does; the game must add nothing to it.
std::string WithoutGlLoaderLines(const std::string &err) { return WithoutLinesStarting(err, "libGL error: "); }

// GLX refuses the context (indirect rendering, as over ssh -X, or no
// driver to load): Xlib reports the error to its handler while the video
// mode is being set, which is the display exit. Repeated, since a crash
// at exit came only now and then.
TEST(GameWithRefusedGlContextTest, TakesTheDisplayExit) {
  VirtualDisplay display;
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  const char *const environments[] = {"LIBGL_ALWAYS_INDIRECT=1", "LIBGL_DRIVERS_PATH=/nonexistent"};
  for (const char *refusal : environments) {
    for (int run = 1; run <= 4; run++) {
      SCOPED_TRACE(testing::Message() << refusal << ", run " << run);
      const ProcessResult result = RunProcess(
          {ZORVANTIKE_BINARY}, {DisplayVariable(display), "SDL_AUDIODRIVER=dummy", refusal}, 10000);
      ASSERT_TRUE(result.started) << result.error;
      EXPECT_FALSE(result.timedOut);
      EXPECT_EQ(result.signal, 0);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(WithoutGlLoaderLines(result.err), "");
    }
  }
}

// The X server goes away under a running game (killed, the session ends):
// the game ends with code 0, silently, and never crashes on the way out.
TEST(GameLosingItsXServerTest, EndsWithCodeZeroAndPrintsNothing) {
  for (int run = 1; run <= 5; run++) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    VirtualDisplay display;
    ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
    StartedGame started;
    ASSERT_TRUE(StartGameWithWindow(started, ZORVANTIKE_BINARY, display, {"SDL_AUDIODRIVER=dummy"}))
        << started.error;
    ChildProcess &game = started.process;
    Pause(300 + 150 * run);  // the title screen runs a while
    StopVirtualDisplay(display);
    ASSERT_TRUE(WaitForExit(game, 5000)) << "still running without its X server";
    EXPECT_EQ(TermSignal(game), 0) << DescribeEnd(game);
    EXPECT_EQ(ExitCode(game), 0) << DescribeEnd(game);
    EXPECT_EQ(ReadStdout(game), "");
    EXPECT_EQ(ReadStderr(game), "");
  }
}

// No X display, whatever the rest of the session holds: a terminal type
// that is missing, empty, too poor for a screen or unknown to terminfo (a
// process started by cron, a service, a container, sudo), and a runtime
// folder that is missing, empty or not there (no desktop session). Each
// variable is given for every run, so the caller's own session does not
// count. Nothing is filtered from the output: not a byte may come, from the
// game or from a library it starts.
TEST(GameWithoutDisplayTest, EndsAtOnceWithCodeZeroAndPrintsNothing) {
  char runtimeTemplate[] = "/tmp/zv_runtime_XXXXXX";
  const char *runtimeDir = mkdtemp(runtimeTemplate);
  ASSERT_NE(runtimeDir, nullptr);
  struct RemoveAtEnd {
    const char *path;
    ~RemoveAtEnd() { rmdir(path); }
  } removeRuntimeDir{runtimeDir};
  const std::string runtime = std::string("XDG_RUNTIME_DIR=") + runtimeDir;
  const std::vector<std::string> displays = {"DISPLAY", "DISPLAY=", "DISPLAY=:987"};
  const std::vector<std::string> terminals = {"TERM=xterm", "TERM", "TERM=", "TERM=dumb", "TERM=xterm-nonexistent"};
  const std::vector<std::string> runtimes = {runtime, "XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR=",
                                             "XDG_RUNTIME_DIR=/nonexistent/runtime"};
  for (const std::string &display : displays) {
    for (const std::string &terminal : terminals) {
      for (const std::string &folder : runtimes) {
        SCOPED_TRACE(testing::Message() << "[" << display << "] [" << terminal << "] [" << folder << "]");
        // Ends by itself: the 10 s are a bound for a hang, not a measure
        // (a loaded machine can stall a start-up for seconds).
        const ProcessResult result = RunProcess(
            {ZORVANTIKE_BINARY},
            {display, terminal, folder, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"}, 10000);
        ASSERT_TRUE(result.started) << result.error;
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
      }
    }
  }
}

}  // namespace
