// The ten-sound table (tests/sound/sound_table.h) checked by a program of
// its own, for builds without GoogleTest: the WebAssembly build runs it
// under node. One line a check, then the count; exit 1 on any mismatch.
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "sound_table.h"

namespace {

int32_t Passed = 0;
int32_t Failed = 0;

void Check(bool ok, int32_t soundId, const char *what, uint64_t got, uint64_t want) {
  if (ok) {
    Passed++;
    std::printf("ok   sound %2d %s\n", soundId, what);
  } else {
    Failed++;
    std::printf("FAIL sound %2d %s: 0x%016" PRIX64 ", expected 0x%016" PRIX64 "\n", soundId, what, got, want);
  }
}

}  // namespace

int main() {
  for (const SoundRow &row : SoundRows) {
    const std::vector<uint8_t> image = SeededImage(row.soundId);
    const size_t sampleBytes = image.size() >= WavHeaderSize ? image.size() - WavHeaderSize : 0;
    const uint64_t samples = sampleBytes / 2;
    Check(samples == static_cast<uint64_t>(row.samples), row.soundId, "samples", samples,
          static_cast<uint64_t>(row.samples));
    const uint64_t checksum = Fnv1a64(image.data() + WavHeaderSize, sampleBytes);
    Check(checksum == row.checksum, row.soundId, "image checksum", checksum, row.checksum);
    const std::vector<int16_t> device = DeviceSamples(image);
    Check(device.size() == static_cast<size_t>(row.deviceFrames), row.soundId, "device frames", device.size(),
          static_cast<uint64_t>(row.deviceFrames));
    const uint64_t deviceChecksum = SamplesChecksum(device);
    Check(deviceChecksum == row.deviceChecksum, row.soundId, "device checksum", deviceChecksum, row.deviceChecksum);
  }
  std::printf("%d passed, %d failed\n", Passed, Failed);
  return Failed == 0 ? 0 : 1;
}
