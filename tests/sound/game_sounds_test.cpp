// The ten game sounds through the real sound service: registered by the
// start-up step, and heard in what the disk driver captures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sound/sound_service.h"
#include "support/sound_service_hooks.h"
#include "support/disk_capture.h"
#include "synth_fixture.h"

namespace {

constexpr int32_t DeviceRate = 44100;

// The disk driver writes every mixed buffer to a file, `delayMs` apart.
class DiskAudio : public ::testing::Test {
 protected:
  void Open(const char *delayMs) {
    path_ = MakeCaptureFile();
    ASSERT_FALSE(path_.empty());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", delayMs, 1);
    ASSERT_EQ(OpenSoundService(), 1);
  }
  void TearDown() override {
    CloseSoundService();
    if (!path_.empty()) std::remove(path_.c_str());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  int64_t CapturedFrames() const { return ::CapturedFrames(path_); }
  static bool WaitFor(const std::function<bool()> &condition) {
    for (uint32_t start = SDL_GetTicks(); !condition();) {
      if (SDL_GetTicks() - start > 10000) return false;
      SDL_Delay(1);
    }
    return true;
  }
  void WaitForFrames(int64_t frames) {
    const int64_t target = CapturedFrames() + frames;
    ASSERT_TRUE(WaitFor([&] { return CapturedFrames() >= target; }));
  }
  // Closes the device; returns what it played, interleaved stereo.
  std::vector<int16_t> Capture() {
    CloseSoundService();
    return ReadCapturedSamples(path_);
  }

 private:
  std::string path_;
};

// A slow device (200 ms a 512-frame buffer) keeps even the shortest sound
// playing while the test looks at the channels.
TEST_F(DiskAudio, StartUpRegistersTheTenSounds) {
  Open("200");
  for (int32_t soundId = 1; soundId <= GameSoundCount; ++soundId) StartSound(soundId, 0);
  EXPECT_EQ(BusySoundChannels(), 0);  // nothing is held before the renders

  RenderGameSounds();
  for (int32_t soundId = 1; soundId <= GameSoundCount; ++soundId) {
    StartSound(soundId, 0);
    EXPECT_EQ(BusySoundChannels(), soundId) << GameSoundPreset(soundId).name;
  }
  StartSound(GameSoundCount + 1, 0);
  EXPECT_EQ(BusySoundChannels(), GameSoundCount);
}

// Sound 1 keeps all its 6472 samples at 48000 Hz: 5946 frames at the device's
// 44100 Hz, 0.135 s, at full level.
TEST_F(DiskAudio, FireSoundIsAboutAnEighthOfASecondLoud) {
  Open("1");
  RenderGameSounds();
  WaitForFrames(2048);
  StartSound(FireSound, 0);
  ASSERT_TRUE(WaitFor([] { return BusySoundChannels() == 0; }));
  WaitForFrames(8 * 512);  // the buffers mixed last reach the file
  const std::vector<int16_t> capture = Capture();

  int64_t first = -1, last = -1;
  int32_t peak = 0;
  for (size_t frame = 0; 2 * frame + 1 < capture.size(); ++frame) {
    const int32_t left = capture[2 * frame], right = capture[2 * frame + 1];
    peak = std::max({peak, std::abs(left), std::abs(right)});
    if (left == 0 && right == 0) continue;
    if (first < 0) first = static_cast<int64_t>(frame);
    last = static_cast<int64_t>(frame);
  }
  ASSERT_GE(first, 0) << "nothing was heard";
  const int64_t heard = last - first + 1;
  EXPECT_NEAR(heard, 5946, 4);
  EXPECT_NEAR(static_cast<double>(heard) / DeviceRate, 0.135, 0.001);
  EXPECT_GT(peak, 30000);
}

}  // namespace
