// The memory a registration takes at its peak, on SDL's dummy driver: the
// process's resident high-water mark (VmHWM) is reset before each call and
// read once the registration has returned. A large image is held by the
// caller throughout, so the figures count it as the game would: "peak_MB"
// is the whole process at its peak, "over_image" that peak less what the
// process held before the call, in units of the image's size. Memory, not
// time: the rows run a fixed count of iterations. Only large images show:
// the allocator keeps smaller freed blocks resident and hands them out again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sound/sound_service.h"
#include "tests/support/sound_service_hooks.h"

namespace {

constexpr int32_t WavHeaderSize = 46;

// A 16-bit image of `dataBytes` bytes of samples at `rate`, every page of
// it written, as a caller's own image is.
std::vector<uint8_t> LargeImage(int32_t rate, int32_t channels, int64_t dataBytes) {
  std::vector<uint8_t> image(static_cast<size_t>(WavHeaderSize + dataBytes));
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const uint32_t block = static_cast<uint32_t>(2 * channels);
  std::memcpy(&image[0], "RIFF", 4), put(4, static_cast<uint32_t>(38 + dataBytes), 4);
  std::memcpy(&image[8], "WAVEfmt ", 8), put(16, 18, 4), put(20, 1, 2), put(22, channels, 2);
  put(24, rate, 4), put(28, rate * block, 4), put(32, block, 2), put(34, 16, 2), put(36, 0, 2);
  std::memcpy(&image[38], "data", 4), put(42, static_cast<uint32_t>(dataBytes), 4);
  for (int64_t n = 0; n < dataBytes / 2; ++n) put(WavHeaderSize + 2 * n, static_cast<uint16_t>((n * 37) % 16000 - 8000), 2);
  return image;
}

// A field of /proc/self/status in kB.
int64_t StatusKb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  for (int64_t value = 0; status >> name;) {
    if (name == field && status >> value) return value;
    status.ignore(4096, '\n');
  }
  return -1;
}

// Writing 5 to clear_refs sets the high-water mark back to what the
// process holds now.
bool ResetPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5" << std::flush;
  return static_cast<bool>(refs);
}

// Registers a large image under a number that holds nothing, then empties
// the number again outside the measure. Arguments: KB of data, rate, channels.
void BM_RegisterLargeImagePeak(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (OpenSoundService() != 1) {
    state.SkipWithError("the sound service did not open");
    return;
  }
  const int64_t dataBytes = state.range(0) << 10;
  const std::vector<uint8_t> image =
      LargeImage(static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)), dataBytes);
  const std::vector<uint8_t> empty = LargeImage(44100, 1, 0);
  double peakKb = 0, overKb = 0;
  for (auto _ : state) {
    if (!ResetPeak()) {
      state.SkipWithError("the high-water mark cannot be reset");
      break;
    }
    const int64_t before = StatusKb("VmRSS:");
    RegisterSound(1, image.data(), static_cast<int32_t>(image.size()));
    StartSound(1, SoundFlagLoop);  // plays only if the image is held
    const int32_t held = BusySoundChannels();
    const int64_t peak = StatusKb("VmHWM:");
    RegisterSound(1, empty.data(), static_cast<int32_t>(empty.size()));
    if (held != 1) {
      state.SkipWithError("the image was not held");
      break;
    }
    peakKb = static_cast<double>(peak);
    overKb = static_cast<double>(peak - before);
  }
  CloseSoundService();
  state.counters["peak_MB"] = peakKb / 1024;
  state.counters["over_image"] = overKb * 1024 / static_cast<double>(dataBytes);
}
BENCHMARK(BM_RegisterLargeImagePeak)
    ->Args({200 << 10, 44100, 2})
    ->Args({120 << 10, 44100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
