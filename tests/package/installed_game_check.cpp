// installed_game_check BINARY — an installed game, started on a virtual X
// server, shows its window and title screen, goes into play and leaves on
// Escape. Run by check_deb.sh against the packaged binary.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "gfx/font.h"
#include "support/game_start.h"
#include "support/process.h"
#include "support/screen_text.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "support/x_window.h"

namespace {

// Set by main from argv[1] before RUN_ALL_TESTS, because a TEST body takes no arguments of its
// own.
std::string Binary;

const char *const Caption = ".:Zorvantike32k:. .:Kw^Bel:.  .:ux:.";

// The width is tested first, so the text is not compared in an image of another size. A mismatch
// count of 0 asks for the whole line at (100, 400).
bool TitleShown(const Image &image) {
  return image.width == 800 && TextMismatches(image, "INTRO LATER...PRESS LEFT MOUSE", 100, 400) == 0;
}
bool UpgradeShown(const Image &image) {
  return ColourDistance(image.Pixel(45, 145), RgbFromUnit(0.6f, 0.4f, 0.5f)) <= 2;
}

bool WaitForScreen(const VirtualDisplay &display, XWindowId window, bool (*ready)(const Image &),
                   Image &image, int timeoutMs) {
  // Only the sleeps count towards timeoutMs; the time spent grabbing comes on top. A limit of 1000
  // gives 11 tries, at 0, 100 and so on to 1000, and a limit of 0 still gives one. On success
  // image holds the frame that satisfied ready.
  for (int waited = 0; waited <= timeoutMs; waited += 100) {
    if (GrabWindow(display.name, window, image) && ready(image)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(InstalledGameTest, StartsToItsTitleScreenPlaysAndLeavesOnEscape) {
  VirtualDisplay display;
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  StartedGame started;
  ASSERT_TRUE(StartGameWithWindow(started, Binary, display, {"SDL_AUDIODRIVER=dummy"})) << started.error;
  ChildProcess &game = started.process;
  const XWindowId window = started.window;
  EXPECT_EQ(WindowTitle(display.name, window), Caption);
  // The menu entry's StartupWMClass names this class, which ties the
  // running window to the entry and its icon.
  const ProcessResult wmClass =
      RunProcess({"xprop", "-display", display.name, "-id", std::to_string(window), "WM_CLASS"});
  EXPECT_EQ(wmClass.out, "WM_CLASS(STRING) = \"zorvantike\", \"zorvantike\"\n") << wmClass.err;

  Image title;
  ASSERT_TRUE(WaitForScreen(display, window, TitleShown, title, 10000)) << "no title screen";
  EXPECT_LE(ColourDistance(title.Pixel(5, 0), RgbFromUnit(0.4f, 0.1f, 0.2f)), 3);
  EXPECT_LE(ColourDistance(title.Pixel(5, 599), RgbFromUnit(0.1f, 0.05f, 0.05f)), 3);
  int32_t titleWhite = 0;  // "ZORVANTIKE 32KB" in 26 x 26 letters
  for (int32_t y = 110; y < 136; y++)
    for (int32_t x = 177; x < 177 + 26 * 15; x++) titleWhite += IsWhite(title.Pixel(x, y));
  EXPECT_GT(titleWhite, 500);

  // Left click: the upgrade screen; Return (again if one is lost): play;
  // Escape: the end, with code 0.
  ASSERT_TRUE(ClickMouse(display.name, window, 400, 300, 1)) << LastXToolFailure();
  Image upgrade;
  ASSERT_TRUE(WaitForScreen(display, window, UpgradeShown, upgrade, 10000)) << "no upgrade screen";
  Image play;
  bool playing = false;
  for (int32_t press = 0; press < 8 && !playing; press++) {
    ASSERT_TRUE(SendKey(display.name, window, "Return")) << LastXToolFailure();
    playing = WaitForScreen(display, window, [](const Image &image) {
      return image.width == 800 && !UpgradeShown(image) && !TitleShown(image);
    }, play, 1000);
  }
  ASSERT_TRUE(playing) << "Return never started play";
  ASSERT_TRUE(SendKey(display.name, window, "Escape")) << LastXToolFailure();
  ASSERT_TRUE(WaitForExit(game, 3000)) << "still running after Escape";
  EXPECT_EQ(ExitCode(game), 0) << DescribeEnd(game);
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest removes the flags it knows from argv, so the count is right only after it: the
  // program name and BINARY make 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: installed_game_check BINARY\n");
    return 2;
  }
  Binary = argv[1];
  return RUN_ALL_TESTS();
}
