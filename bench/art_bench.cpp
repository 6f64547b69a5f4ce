// The art's expansion when the program starts: the font and the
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

// Every picture of the list, one after the other.
void BM_ExpandPictures(benchmark::State &state) {
  for (auto _ : state) {
#define ZV_EXPAND_PICTURE(name, edge, handle, label, art)               \
  {                                                                     \
    auto table = UnpackAtStartUp(picture_packing::name);                \
    benchmark::DoNotOptimize(table.data());                             \
  }
    ZV_PICTURES(ZV_EXPAND_PICTURE)
#undef ZV_EXPAND_PICTURE
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExpandPictures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
