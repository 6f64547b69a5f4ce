// The exits, each in a child process: exit code 0 and nothing printed,
// with the sound service closed by the time the process ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "data/sound_presets.h"
#include "game/display.h"
#include "game/startup.h"
#include "sound/render_sound.h"
#include "sound/sound_service.h"
#include "support/sound_service_hooks.h"

namespace {

// Runs at exit in the child; any output fails the death test's "^$".
void ComplainIfAudioStillPlays() {
  if (SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) std::fputs("audio still open at exit\n", stderr);
  // SDL_Quit stops the device too; only a closed service has let go of its channels.
  if (BusySoundChannels() != 0) std::fputs("sound service still open at exit\n", stderr);
}

// Once SDL_Init has succeeded, a driver may hold the terminal or more:
// every later exit quits SDL.
void ComplainIfVideoStillStarted() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) std::fputs("video still started at exit\n", stderr);
}

void StartUpWithVideoDriver(const char *driver) {
  setenv("SDL_VIDEODRIVER", driver, 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::atexit(ComplainIfAudioStillPlays);
  std::atexit(ComplainIfVideoStillStarted);
  StartUp();
  std::fputs("start-up went past the display\n", stderr);
  std::exit(1);
}

class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExitTest, VideoThatCannotStartTakesTheDisplayExit) {
  EXPECT_EXIT(StartUpWithVideoDriver("no-such-driver"), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(ExitTest, VideoWithNoScreenTakesTheDisplayExit) {
  // The dummy driver starts, but there is nothing for a player to see.
  EXPECT_EXIT(StartUpWithVideoDriver("dummy"), ::testing::ExitedWithCode(0), "^$");
}

void OpenThenQuit() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::atexit(ComplainIfAudioStillPlays);
  if (OpenSoundService() != 1) std::fputs("no dummy audio\n", stderr);
  RenderSound(GameSoundPreset(8).text, 8);
  StartSound(8, SoundFlagLoop);
  if (BusySoundChannels() != 1) std::fputs("the loop did not start\n", stderr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  QuitExit();
}

TEST_F(ExitTest, QuitExitEndsWithCodeZeroAndTheServiceClosed) {
  EXPECT_EXIT(OpenThenQuit(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
