// RegisterSound with any bytes as the image, on an open service, over a
// number that holds a short known sound, looping. A registration is all or
// nothing: the image is held, and the number's sound silenced, or the
// number goes on as it was. Only an image whose data comes to no frame at
// the device's rate empties the number. The same bytes under an emptied
// number are then held exactly when they were under the first. What is held is left
// looping, so the audio thread mixes it while the next input is checked
// and converted. Every start loops, so no channel frees itself between the
// counts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "sound/sound_service.h"
#include "sound_service_setup.h"

namespace {

constexpr int32_t FuzzedSound = 7;
constexpr int32_t FreshSound = 8;
constexpr int32_t KnownFrames = 64;

// A RIFF/WAVE image of 16-bit mono at 44100 Hz: the header, then `frames`
// samples of 1000 (none for the empty image).
struct KnownImage {
  uint8_t bytes[46 + 2 * KnownFrames];
  int32_t length;
};

KnownImage MakeImage(int32_t frames) {
  KnownImage image{};
  auto put = [&](int32_t at, uint32_t value, int32_t count) {
    for (int32_t i = 0; i < count; ++i) image.bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const uint32_t data = 2 * static_cast<uint32_t>(frames);
  std::memcpy(image.bytes, "RIFF", 4), put(4, 38 + data, 4), std::memcpy(image.bytes + 8, "WAVEfmt ", 8);
  put(16, 18, 4), put(20, 1, 2), put(22, 1, 2), put(24, 44100, 4), put(28, 88200, 4), put(32, 2, 2);
  put(34, 16, 2), put(36, 0, 2), std::memcpy(image.bytes + 38, "data", 4), put(42, data, 4);
  for (int32_t k = 0; k < frames; ++k) put(46 + 2 * k, 1000, 2);
  image.length = 46 + static_cast<int32_t>(data);
  return image;
}

uint32_t U32(const uint8_t *at) {
  return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
uint32_t U16(const uint8_t *at) { return at[0] | uint32_t{at[1]} << 8; }

// The header's data size, read where the format chunk's size puts it,
// comes to no frame at 44100 Hz (rounded to the nearest).
bool DeclaresNoSound(const uint8_t *data, size_t size) {
  if (size < 36) return false;
  const uint64_t body = U32(data + 16);
  if (28 + body > size) return false;
  const uint64_t frameBytes = uint64_t{U16(data + 22)} * (U16(data + 34) == 8 ? 1 : 2);
  const uint64_t rate = U32(data + 24);
  if (frameBytes == 0 || rate == 0) return false;
  const uint64_t frames = U32(data + 24 + body) / frameBytes;
  return (2 * frames * 44100 + rate) / (2 * rate) == 0;
}

const KnownImage Known = MakeImage(KnownFrames);
const KnownImage Empty = MakeImage(0);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  OpenDummySoundService();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > INT32_MAX) return 0;
  const int32_t length = static_cast<int32_t>(size);
  RegisterSound(FuzzedSound, Known.bytes, Known.length);
  StartSound(FuzzedSound, SoundFlagLoop);
  FUZZ_CHECK(BusySoundChannels() == 1);

  RegisterSound(FuzzedSound, data, length);
  const bool refused = BusySoundChannels() == 1;
  StartSound(FuzzedSound, SoundFlagLoop);
  const int32_t fuzzedPlays = BusySoundChannels();
  // Refused: the known sound is still held (and was still playing).
  FUZZ_CHECK(fuzzedPlays == 1 || !refused);
  // Held, and nothing plays: the image holds no sound.
  FUZZ_CHECK(refused || fuzzedPlays == 1 || DeclaresNoSound(data, size));

  RegisterSound(FreshSound, Empty.bytes, Empty.length);
  RegisterSound(FreshSound, data, length);
  StartSound(FreshSound, SoundFlagLoop);
  const bool freshPlays = BusySoundChannels() == fuzzedPlays + 1;
  FUZZ_CHECK(freshPlays == (!refused && fuzzedPlays == 1));
  SilenceSound(FreshSound);
  return 0;
}
