// The art's expansion when the program starts: the font and the nine
// pictures from their packings into the full tables, as start-up does it.
#include <benchmark/benchmark.h>

#include "gfx/art_tables.h"

namespace {

void BM_ExpandFont(benchmark::State &state) {
  for (auto _ : state) {
    auto table = UnpackAtStartUp(FontPacked);
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExpandFont)->Unit(benchmark::kMicrosecond);

void BM_ExpandNinePictures(benchmark::State &state) {
  for (auto _ : state) {
    auto ship = UnpackAtStartUp(ShipPacked);
    auto shot = UnpackAtStartUp(ShotPacked);
    auto debrisA = UnpackAtStartUp(DebrisPackedA);
    auto debrisB = UnpackAtStartUp(DebrisPackedB);
    auto enemy1 = UnpackAtStartUp(EnemyPacked1);
    auto enemy2 = UnpackAtStartUp(EnemyPacked2);
    auto enemy3 = UnpackAtStartUp(EnemyPacked3);
    auto enemy4 = UnpackAtStartUp(EnemyPacked4);
    auto enemy5 = UnpackAtStartUp(EnemyPacked5);
    for (uint8_t *table : {ship.data(), shot.data(), debrisA.data(), debrisB.data(),
                           enemy1.data(), enemy2.data(), enemy3.data(), enemy4.data(),
                           enemy5.data()})
      benchmark::DoNotOptimize(table);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExpandNinePictures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
