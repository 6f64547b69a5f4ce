// A fresh world for every test: a clean game (ResetGameState), known
// textures, a seeded random source, the recording drawing layer and a
// recorder of sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "base/state.h"
#include "game/startup.h"
#include "gfx/vexlin_record.h"
#include "sound/sound_ids.h"
#include "world/enemies.h"
#include "world/entity_list.h"
#include "world/particles.h"
#include "world/radar.h"
#include "world/shots.h"
#include "world/stars.h"
#include "world/world.h"

// Distinct handles, so a test can tell which picture a sprite used.
constexpr int32_t TestShotTexture = 12;
constexpr int32_t TestRockTexture = 21;
constexpr int32_t TestOrbTexture = 25;
constexpr int32_t TestDebrisTextureA = 31;
constexpr int32_t TestDebrisTextureB = 32;
constexpr uint64_t TestSeed = 20240601;

inline std::vector<std::pair<int32_t, int32_t>> &StartedSounds() {
  static std::vector<std::pair<int32_t, int32_t>> sounds;
  return sounds;
}

inline void RecordSound(int32_t number, int32_t flags) { StartedSounds().emplace_back(number, flags); }

// Records put straight into the lists, for tables built outside a fixture.
struct WorldTestAccess {
  // An enemy of a type at a place, its drift stopped so only the test moves it.
  static Enemy *PlaceEnemy(int32_t type, float x, float y) {
    SpawnEnemy(type, 0, 0);
    Enemy *enemy = static_cast<Enemy *>(EnemyList->Current());
    enemy->x = x;
    enemy->y = y;
    enemy->vx = 0.0f;
    enemy->vy = 0.0f;
    return enemy;
  }

  static Shot *PlaceShot(float x, float y, float vx, float vy, float life = 60.0f) {
    Shot *shot = AddRecord<Shot>(ShotList);
    *shot = Shot{x, y, life, vx, vy, 0.0f};
    return shot;
  }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    FrameFactor = 1.0f;
    ShotTexture = TestShotTexture;
    DebrisTextureA = TestDebrisTextureA;
    DebrisTextureB = TestDebrisTextureB;
    EnemyTextures[1] = TestRockTexture;
    EnemyTextures[5] = TestOrbTexture;
    SeedRandom(TestSeed);
    VXSetRecording(true);
    VXClearRecording();
    StartedSounds().clear();
    savedStarter_ = WorldStartSound;
    WorldStartSound = RecordSound;
  }

  void TearDown() override { WorldStartSound = savedStarter_; }

  // The records of a list in order. Walks the list, so the cursor ends on
  // the last record.
  template <typename Record>
  static std::vector<Record *> Records(EntityList *list) {
    std::vector<Record *> records;
    list->Reset();
    while (Record *record = NextRecord<Record>(list)) records.push_back(record);
    return records;
  }

  static std::vector<VXCall> CallsNamed(const std::string &name) {
    std::vector<VXCall> found;
    for (const VXCall &call : VXRecordedCalls())
      if (call.name == name) found.push_back(call);
    return found;
  }

  static Enemy *PlaceEnemy(int32_t type, float x, float y) { return WorldTestAccess::PlaceEnemy(type, x, y); }
  static Shot *PlaceShot(float x, float y, float vx, float vy, float life = 60.0f) {
    return WorldTestAccess::PlaceShot(x, y, vx, vy, life);
  }

 private:
  SoundStarter savedStarter_ = nullptr;
};
