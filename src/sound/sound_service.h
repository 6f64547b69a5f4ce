// The sound service: a mixer on SDL audio that holds sounds by number and
// plays them on 32 channels. Call it from one thread; SDL's audio thread
// mixes beside it. While the service is closed every call does nothing.
#pragma once

#include <cstdint>

constexpr int32_t SoundChannelCount = 32;
constexpr int32_t SoundFlagLoop = 1;       // start again from the beginning when it ends
constexpr int32_t SoundFlagOverlap = 2;    // may play on several channels at once

// 44100 Hz, signed 16-bit little-endian, stereo, 512-frame buffers.
// Returns 1 when the device is open (also when it was already), 0 when the
// service stays closed; SDL audio is then left as it was found.
int32_t OpenSoundService();
// Converts a RIFF/WAVE image of `length` bytes to the device's format and
// holds it under `number` (0..255), in place of what the number held,
// which stops playing; the image may be freed on return. A sound keeps its
// length and pitch: N frames at R Hz become round(N * 44100 / R) frames.
// An image that is malformed, does not fit in `length` bytes, goes past the
// service's limits or cannot be converted leaves the number as it was.
// An image with no data empties the number.
void RegisterSound(int32_t number, const uint8_t *image, int32_t length);
// Without SoundFlagOverlap every channel playing the sound stops first, so
// starting it again restarts it. Takes the first free channel; when all are
// busy or nothing is held under the number, nothing plays.
void StartSound(int32_t number, int32_t flags);
void SilenceSound(int32_t number);
// Silences and releases every held sound and closes the device; the
// service may be opened again afterwards.
void CloseSoundService();
