// RegisterSound with any bytes as the image, on an open service. What it
// holds is started as a looped sound, so the audio thread mixes it while
// the next input replaces it.
#include <cstddef>
#include <cstdint>

#include "sound/sound_service.h"
#include "sound_service_setup.h"

namespace {

constexpr int32_t FuzzedSound = 7;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  OpenDummySoundService();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > INT32_MAX) return 0;
  RegisterSound(FuzzedSound, data, static_cast<int32_t>(size));
  StartSound(FuzzedSound, SoundFlagLoop);
  return 0;
}
