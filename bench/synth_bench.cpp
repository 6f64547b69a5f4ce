// The synthesizer at start-up: the ten game sounds rendered into their
// images, alone and with the registration that converts them for the device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "data/sound_presets.h"
#include "base/random.h"
#include "sound/render_sound.h"
#include "sound/sound_service.h"
#include "sound/synth.h"

namespace {

int64_t SubSamplesOf(int32_t soundId) {
  std::vector<uint8_t> image;
  const RenderedSound sound = RenderSoundImage(GameSoundPreset(soundId).text, image);
  return static_cast<int64_t>(sound.rendered) * (Synth.Preset.ExtraSubSamples + 1);
}

int64_t SubSamplesOfAll() {
  int64_t total = 0;
  for (int32_t soundId : GameSoundRenderOrder) total += SubSamplesOf(soundId);
  return total;
}

// The ten images in the start-up order, as the game's start-up makes them.
void BM_RenderTenSounds(benchmark::State &state) {
  SeedRandom(1);
  const int64_t subSamples = SubSamplesOfAll();
  std::vector<uint8_t> image;
  for (auto _ : state) {
    for (int32_t soundId : GameSoundRenderOrder) {
      RenderSoundImage(GameSoundPreset(soundId).text, image);
      benchmark::DoNotOptimize(image.data());
    }
  }
  state.counters["sub-samples"] = static_cast<double>(subSamples);
  state.counters["sub-samples/s"] =
      benchmark::Counter(static_cast<double>(subSamples), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderTenSounds)->Unit(benchmark::kMillisecond);

void BM_RenderOneSound(benchmark::State &state) {
  const int32_t soundId = static_cast<int32_t>(state.range(0));
  SeedRandom(1);
  const int64_t subSamples = SubSamplesOf(soundId);
  std::vector<uint8_t> image;
  for (auto _ : state) {
    RenderSoundImage(GameSoundPreset(soundId).text, image);
    benchmark::DoNotOptimize(image.data());
  }
  state.SetLabel(GameSoundPreset(soundId).name);
  state.counters["sub-samples"] = static_cast<double>(subSamples);
}
BENCHMARK(BM_RenderOneSound)->DenseRange(1, GameSoundCount)->Unit(benchmark::kMicrosecond);

// The start-up step itself: render and register, on SDL's dummy driver.
void BM_RenderAndRegisterTenSounds(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (OpenSoundService() != 1) {
    state.SkipWithError("the sound service did not open");
    return;
  }
  for (auto _ : state) RenderGameSounds();
  CloseSoundService();
}
BENCHMARK(BM_RenderAndRegisterTenSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
