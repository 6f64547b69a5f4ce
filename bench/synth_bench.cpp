// The synthesizer at start-up: the ten game sounds rendered into their
// images, alone and with the registration that converts them for the device;
// the conversion alone, and the registration of the costliest valid images.
// A registration converts on the caller's thread, so each row holds all of
// its work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/sound_presets.h"
#include "base/random.h"
#include "sound/render_sound.h"
#include "sound/resampler.h"
#include "sound/sound_service.h"
#include "tests/support/sound_service_hooks.h"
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

bool OpenOnDummyDriver(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (OpenSoundService() == 1) return true;
  state.SkipWithError("the sound service did not open");
  return false;
}

// The start-up step, render and register, on SDL's dummy driver.
void BM_RenderAndRegisterTenSounds(benchmark::State &state) {
  if (!OpenOnDummyDriver(state)) return;
  for (auto _ : state) RenderGameSounds();
  CloseSoundService();
}
BENCHMARK(BM_RenderAndRegisterTenSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ten images as the start-up makes them, rendered once.
std::vector<std::vector<uint8_t>> TenImages() {
  SeedRandom(1);
  std::vector<std::vector<uint8_t>> images;
  for (int32_t soundId : GameSoundRenderOrder) {
    images.emplace_back();
    RenderSoundImage(GameSoundPreset(soundId).text, images.back());
  }
  return images;
}

int32_t ImageRate(const std::vector<uint8_t> &image) {
  return image[24] | image[25] << 8 | image[26] << 16 | image[27] << 24;
}

// The rate conversion of the ten sounds to the device rate, nothing else.
void BM_ResampleTenSounds(benchmark::State &state) {
  struct Sound {
    std::vector<int16_t> samples, converted;
    int32_t rate;
  };
  std::vector<Sound> sounds;
  int64_t outputFrames = 0;
  for (const std::vector<uint8_t> &image : TenImages()) {
    Sound sound;
    sound.rate = ImageRate(image);
    sound.samples.resize((image.size() - WavHeaderSize) / 2);
    std::memcpy(sound.samples.data(), image.data() + WavHeaderSize, sound.samples.size() * 2);
    sound.converted.resize(static_cast<size_t>(ResampledFrameCount(static_cast<int64_t>(sound.samples.size()), sound.rate, 44100)));
    outputFrames += static_cast<int64_t>(sound.converted.size());
    sounds.push_back(std::move(sound));
  }
  for (auto _ : state) {
    for (Sound &sound : sounds) {
      ResampleFrames(sound.samples.data(), static_cast<int64_t>(sound.samples.size()), 1, sound.rate,
                     sound.converted.data(), 44100);
      benchmark::DoNotOptimize(sound.converted.data());
    }
  }
  state.counters["output frames"] = static_cast<double>(outputFrames);
}
BENCHMARK(BM_ResampleTenSounds)->Unit(benchmark::kMillisecond);

// Registration alone of the ten rendered images: checks and conversions.
void BM_RegisterTenSounds(benchmark::State &state) {
  if (!OpenOnDummyDriver(state)) return;
  const std::vector<std::vector<uint8_t>> images = TenImages();
  for (auto _ : state) {
    for (size_t k = 0; k < images.size(); ++k) {
      RegisterSound(GameSoundRenderOrder[k], images[k].data(), static_cast<int32_t>(images[k].size()));
    }
  }
  CloseSoundService();
}
BENCHMARK(BM_RegisterTenSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 16-bit mono image of `frames` frames of a tone at `rate`.
std::vector<uint8_t> ToneImage(int32_t rate, int64_t frames) {
  std::vector<uint8_t> image(static_cast<size_t>(WavHeaderSize + 2 * frames));
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  std::memcpy(&image[0], "RIFF", 4), put(4, static_cast<uint32_t>(38 + 2 * frames), 4);
  std::memcpy(&image[8], "WAVEfmt ", 8), put(16, 18, 4), put(20, 1, 2), put(22, 1, 2), put(24, rate, 4);
  put(28, rate * 2, 4), put(32, 2, 2), put(34, 16, 2), put(36, 0, 2);
  std::memcpy(&image[38], "data", 4), put(42, static_cast<uint32_t>(2 * frames), 4);
  for (int64_t n = 0; n < frames; ++n) put(WavHeaderSize + 2 * n, static_cast<uint16_t>((n * 37) % 16000 - 8000), 2);
  return image;
}

// The costliest valid images: the longest the renderer makes (383977
// frames, 768000 bytes) at the lowest rate an image may declare, 1000 Hz,
// and at 1009 Hz, whose 44100 phases are past a table of their own. The
// limits must let them through: a row that is not held is an error.
void BM_RegisterLongestImage(benchmark::State &state) {
  if (!OpenOnDummyDriver(state)) return;
  const std::vector<uint8_t> image = ToneImage(static_cast<int32_t>(state.range(0)), MaxSoundSamples);
  for (auto _ : state) RegisterSound(1, image.data(), static_cast<int32_t>(image.size()));
  StartSound(1, SoundFlagLoop);
  if (BusySoundChannels() != 1) state.SkipWithError("the image was not held");
  CloseSoundService();
}
BENCHMARK(BM_RegisterLongestImage)->Arg(1000)->Arg(1009)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 6 MB at 1000 Hz: 529 MB at the device format, past the limit.
void BM_RejectOversizedImage(benchmark::State &state) {
  if (!OpenOnDummyDriver(state)) return;
  const std::vector<uint8_t> image = ToneImage(1000, 3000000);
  for (auto _ : state) RegisterSound(1, image.data(), static_cast<int32_t>(image.size()));
  CloseSoundService();
}
BENCHMARK(BM_RejectOversizedImage)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
