// World sounds reach the real sound service (dummy audio driver).
#include <cstdlib>
#include <cstring>

#include "sound/sound_ids.h"
#include "sound/sound_service.h"
#include "support/sound_service_hooks.h"
#include "world_fixture.h"

namespace {

// A RIFF/WAVE image of one second of silence, 16-bit mono at 44100 Hz.
std::vector<uint8_t> SilentWave() {
  constexpr uint32_t rate = 44100;
  constexpr uint32_t dataBytes = rate * 2;
  std::vector<uint8_t> image(44 + dataBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&image[at], &v, 2); };
  std::memcpy(&image[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&image[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&image[36], "data", 4);
  put32(40, dataBytes);
  return image;
}

class WorldSounds : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WorldStartSound = StartSound;
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that needs no sound card
    if (OpenSoundService() != 1) GTEST_SKIP() << "no audio device";
    const std::vector<uint8_t> wave = SilentWave();
    for (int32_t number : {EnemyDestroyedSound, ShotHitSound}) RegisterSound(number, wave.data(), static_cast<int32_t>(wave.size()));
  }
  void TearDown() override {
    CloseSoundService();
    WorldTest::TearDown();
  }
};

TEST_F(WorldSounds, HitAndKillPlayThroughTheService) {
  PlaceEnemy(Orb, 0.0f, -100.0f);
  PlaceShot(0.0f, -101.0f, 0.0f, 0.0f);
  ASSERT_EQ(BusySoundChannels(), 0);
  UpdateShots();
  EXPECT_EQ(BusySoundChannels(), 1);
  PlaceEnemy(SmallRock, 0.0f, 0.0f);  // touches the ship
  UpdateEnemies();
  EXPECT_EQ(BusySoundChannels(), 2);
}

}  // namespace
