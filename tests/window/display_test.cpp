// The game's own window, opened by OpenDisplay on a virtual X server: its
// caption, its mode, and the key repeat a held key gets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "game/display.h"
#include "support/game_window.h"
#include "support/virtual_display.h"
#include "support/x_window.h"

namespace {

// The tests share one server and one window, opened once for the suite, so key events or a held
// key left by one test can reach the next.
class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new VirtualDisplay;
    ASSERT_TRUE(StartVirtualDisplay(*server)) << server->error;
    // Set before OpenDisplay, since SDL picks its X server from DISPLAY when video starts; an
    // inherited SDL_VIDEODRIVER could select another driver.
    setenv("DISPLAY", server->name.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    FailIfTheProcessEndsDuring("OpenDisplay");  // it exits when it cannot
    OpenDisplay(ScreenWidth, ScreenHeight, ScreenDepth, WindowCaption);
    ProcessMayEndAgain();
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    delete server;
  }
  static VirtualDisplay *server;
};
VirtualDisplay *DisplayTest::server;

TEST_F(DisplayTest, OpensAnOpenGLWindowWithTheCaption) {
  char *title = nullptr;
  char *icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  ASSERT_NE(title, nullptr);
  // The literal pins the value of WindowCaption, so the X title below can be compared with the
  // constant.
  EXPECT_STREQ(title, ".:Zorvantike32k:. .:Kw^Bel:.  .:ux:.");
  const SDL_Surface *screen = SDL_GetVideoSurface();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 800);
  EXPECT_EQ(screen->h, 600);
  EXPECT_TRUE(screen->flags & SDL_OPENGL);
  EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
  int doubleBuffer = 0, depth = 0;
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  EXPECT_EQ(doubleBuffer, 1);
  // A lower bound, as OpenGL may grant a deeper buffer than requested.
  EXPECT_GE(depth, 16);
  EXPECT_EQ(FlipDisplay(), 0);
  // The X server shows the same name.
  const XWindowId window = FindWindow(server->name, "Zorvantike");
  ASSERT_NE(window, 0u) << LastXToolFailure();
  EXPECT_EQ(WindowTitle(server->name, window), WindowCaption);
}

TEST_F(DisplayTest, AHeldKeyRepeatsAfter200MillisecondsEvery2) {
  const XWindowId window = FindWindow(server->name, "Zorvantike");
  ASSERT_NE(window, 0u) << LastXToolFailure();
  SDL_Event event;
  // Drop events already queued, so that downs starts with this test's own press.
  while (SDL_PollEvent(&event)) {
  }
  ASSERT_TRUE(SendKeyDown(server->name, window, "a")) << LastXToolFailure();
  std::vector<Uint32> downs;
  const Uint32 start = SDL_GetTicks();
  // At 200 ms and then every 2 ms, the 100th press comes near 200 + 98 * 2 = 396 ms, well inside
  // the 700 ms limit.
  while (SDL_GetTicks() - start < 700 && downs.size() < 100) {
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_a) downs.push_back(SDL_GetTicks());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Released before the checks, so a failed assertion cannot leave the key held.
  ASSERT_TRUE(SendKeyUp(server->name, window, "a")) << LastXToolFailure();
  // Fatal, because downs[1] and the division by size() - 2 need at least three entries.
  ASSERT_GE(downs.size(), 20u) << "the key did not repeat";
  const Uint32 firstRepeat = downs[1] - downs[0];
  // The times are taken when polled: a first press noticed late shortens this gap below 200 ms.
  EXPECT_GE(firstRepeat, 180u);
  EXPECT_LE(firstRepeat, 350u);
  // Repeats come every 2 ms; a busy machine may poll less often than that.
  const double interval = static_cast<double>(downs.back() - downs[1]) / static_cast<double>(downs.size() - 2);
  // For example, 100 presses with repeats from 200 to 396 ms give 196 / 98 = 2 ms.
  EXPECT_LE(interval, 10.0);
}

}  // namespace
