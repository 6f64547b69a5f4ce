// The game's frames through real OpenGL (Mesa) on a virtual X server, and
// the real binary's start-up and memory. Run by hand:
//   build/bench/game_gl_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "game/levels.h"
#include "game/play.h"
#include "base/random.h"
#include "game/startup.h"
#include "base/state.h"
#include "game/title.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "world/enemies.h"
#include "world/entity_list.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/world.h"

namespace {

VirtualDisplay Display;

// "VmHWM" or "RssAnon" of a process, in kB.
long StatusField(const std::string &pid, const std::string &field) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

void BM_TitleFrame(benchmark::State &state) {
  for (auto _ : state) TitleFrame();
  state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrame)->UseRealTime()->MinTime(2.0);

// Level 5 at its heaviest: every big rock split, a volley in the air and
// the particles of the kills.
void LoadLevelFive() {
  SeedRandom(5);
  ClearEnemies();
  ClearShots();
  ClearSparks();
  ClearDebris();
  Level = 5;
  for (int32_t i = 0; i < 120; i++) SpawnEnemy(SmallRock, Random(1500) - 750, Random(1500) - 750);
  for (int32_t i = 0; i < 30; i++) SpawnEnemy(MediumRock, Random(1500) - 750, Random(1500) - 750);
  for (int32_t i = 0; i < 25; i++) SpawnEnemy(Orb, Random(1500) - 750, Random(1500) - 750);
  for (int32_t i = 0; i < 6; i++) FireWeapon(4);
  for (int32_t i = 0; i < 200; i++) SpawnSpark(0, 0, 1e9f, 1, 0, 0, 0, 1, 0.8f, 0.7f);
  for (int32_t i = 0; i < 120; i++) SpawnDebris(0, 0, 1e9f, 40, 0.8f, 0, 0, 0, DebrisTextureB, 1);
  ShotList->Reset();
  while (Shot *shot = static_cast<Shot *>(ShotList->Next())) shot->life = 1e9f;
}

void BM_PlayFrameLevelFive(benchmark::State &state) {
  LoadLevelFive();
  ShipSpeed = 0.0f;  // keep the load in place
  for (auto _ : state) {
    LevelOutcome = 0;
    PlayFrame();
  }
  state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
  state.counters["enemies"] = EnemyCount;
  state.counters["peak_rss_kB"] = StatusField("self", "VmHWM");
  state.counters["rss_anon_kB"] = StatusField("self", "RssAnon");
}
BENCHMARK(BM_PlayFrameLevelFive)->UseRealTime()->MinTime(2.0);

// The real binary: exec until its title stands on the screen, and its
// memory there. Run before this process opens a window of its own.
void MeasureExecToTitle(int32_t runs) {
  for (int32_t run = 0; run < runs; run++) {
    const auto start = std::chrono::steady_clock::now();
    ChildProcess game = StartProcess({ZORVANTIKE_BINARY}, {DisplayVariable(Display), "SDL_AUDIODRIVER=dummy"});
    const XWindowId window = FindWindow(Display.name, "Zorvantike", 20000);
    Image image;
    bool shown = false;
    for (int32_t tries = 0; !shown && window && tries < 1000; tries++) {
      shown = GrabWindow(Display.name, window, image) && image.Pixel(190, 120).r > 240;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string pid = std::to_string(game.pid);
    std::printf("exec to title on screen: %s %.0f ms; peak RSS %ld kB, anonymous RSS %ld kB\n",
                shown ? "" : "(never shown)", ms, StatusField(pid, "VmHWM"), StatusField(pid, "RssAnon"));
    KillProcess(game, SIGTERM);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (!StartVirtualDisplay(Display)) {
    std::fprintf(stderr, "no virtual display: %s\n", Display.error.c_str());
    return 1;
  }
  MeasureExecToTitle(5);
  setenv("DISPLAY", Display.name.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto start = std::chrono::steady_clock::now();
  StartUp();
  std::printf("start-up in process: %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
