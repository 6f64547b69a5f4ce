// The world pass of a play frame at the heaviest load the game makes:
// level 5 after its splits, about 175 enemies, a steady stream of volleys
// (about 30 shots alive) and the sparks and debris they raise. Drawing is
// the recording layer switched to do nothing, so the figure is the world
// code alone. Heap allocations are counted while the pass runs.
#include "game/view.h"
#include "game/startup.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/random.h"
#include "base/state.h"
#include "gfx/vexlin.h"
#include "gfx/vexlin_record.h"
#include "world/enemies.h"
#include "world/entity_list.h"
#include "world/particles.h"
#include "world/radar.h"
#include "world/shots.h"
#include "world/stars.h"
#include "world/world.h"

namespace {

std::atomic<long> Allocations{0};

}  // namespace

// Every allocation of the program goes through here and is counted.
// (GCC takes the free of what this new returns for a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

// Level 5 once its first kills have split: every type present.
struct Group {
  int32_t type;
  int32_t count;
};
constexpr Group HeaviestLoad[] = {{LargeRock, 15}, {MediumRock, 45}, {SmallRock, 90}, {Orb, 25}};
constexpr int32_t HeaviestEnemies = 175;
constexpr int32_t FramesBetweenVolleys = 10;  // 5 shots of 61 updates: about 30 alive
// The hits and kills of a hard fight, on top of what the volleys do:
// about 250 sparks and 180 pieces of debris alive.
constexpr int32_t ExtraSparksPerFrame = 5;
constexpr int32_t ExtraPiecesPerFrame = 4;
constexpr int32_t WarmUpFrames = 3000;

int32_t SpawnCoordinate() { return Random(1500) - 750; }

void SpawnGroup(int32_t type) {
  const int32_t y = SpawnCoordinate();
  const int32_t x = SpawnCoordinate();
  SpawnEnemy(type, x, y);
}

void CreateWorld() {
  ResetGameState();
  SeedRandom(5);
  PopulateStars();
  for (const Group &group : HeaviestLoad)
    for (int32_t i = 0; i < group.count; i++) SpawnGroup(group.type);
  FrameFactor = 1.0f;
  ShipSpeed = 4.0f;
  WorldStartSound = [](int32_t, int32_t) {};
}

float Scatter() { return static_cast<float>(Random(600) - 300); }

// What the rest of the frame does to the world: the ship turns and fires,
// reinforcements keep the enemy count at the heaviest level, and the
// fight throws sparks and debris (alternately burst and split pieces).
void RestOfFrame(int32_t frame) {
  ShipAngle = static_cast<float>(frame % 3600) * 0.1f;
  if (frame % FramesBetweenVolleys == 0) FireWeapon(4);
  while (EnemyList->Count() < HeaviestEnemies) SpawnGroup(SmallRock);
  for (int32_t i = 0; i < ExtraSparksPerFrame; i++)
    SpawnSpark(Scatter(), Scatter(), 50.0f, 1.0f, 0.01f, 0.2f, -0.2f, 1.0f, 0.8f, 0.7f);
  for (int32_t i = 0; i < ExtraPiecesPerFrame; i++) {
    const bool burst = (frame + i) % 2 == 0;
    SpawnDebris(Scatter(), Scatter(), 70.0f, burst ? 40.0f : 50.0f, burst ? 0.8f : 0.6f, burst ? -0.03f : -0.01f,
                0.0f, 0.0f, burst ? DebrisTextureB : DebrisTextureA, 0.5f);
  }
}

void BM_WorldPass(benchmark::State &state) {
  VXSetRecording(false);
  CreateWorld();
  int32_t frame = 0;
  for (; frame < WarmUpFrames; frame++) {
    WorldPass();
    RestOfFrame(frame);
  }
  long enemies = 0, shots = 0, sparks = 0, debris = 0;
  const long allocationsBefore = Allocations.load();
  for (auto _ : state) {
    WorldPass();
    RestOfFrame(frame++);
    enemies += EnemyList->Count();
    shots += ShotList->Count();
    sparks += SparkList->Count();
    debris += DebrisList->Count();
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["allocs_per_pass"] = static_cast<double>(Allocations.load() - allocationsBefore) / passes;
  state.counters["enemies"] = static_cast<double>(enemies) / passes;
  state.counters["shots"] = static_cast<double>(shots) / passes;
  state.counters["sparks"] = static_cast<double>(sparks) / passes;
  state.counters["debris"] = static_cast<double>(debris) / passes;
  VXSetRecording(true);
}
BENCHMARK(BM_WorldPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
