// The sound service: a mixer on SDL audio that holds sounds by number and
// plays them on 32 channels. While it is closed every call does nothing.
#pragma once

#include <cstdint>

constexpr int32_t SoundChannelCount = 32;
constexpr int32_t SoundFlagLoop = 1;       // start again from the beginning when it ends
constexpr int32_t SoundFlagOverlap = 2;    // may play on several channels at once

// 44100 Hz, signed 16-bit little-endian, stereo, 512-frame buffers.
// Returns 1 when the device is open, 0 when the service stays closed; SDL
// audio is then left as it was found. Opening an open service returns 1.
int32_t OpenSoundService();
// Converts a RIFF/WAVE image of `length` bytes to the device format and holds
// it under `number` (0..255). An image that does not fit in `length` bytes,
// or whose conversion the service's limits or SDL refuse, is not held and
// leaves the number as it was; otherwise what the number held is silenced
// and released before this returns. A sound of N frames at R Hz becomes
// round(N * D / R) frames at the device's rate D, 44100 Hz (halves up): it
// keeps its length and pitch. An image with no data empties the number.
// The header is checked here and the data copied, so the image may be freed
// on return; the conversion is done by a thread of the service (on this
// thread when it could not start). Every later call of the service behaves
// as if it had finished here: each waits for the conversions it depends on.
// Should memory run out in that conversion, the number holds nothing.
// An image of more than 1 MB of data (the renderer's are at most 768000
// bytes) is not copied: it is converted on this thread before this returns,
// and the number keeps what it held until the new sound replaces it, or for
// good if memory runs out. Such a registration needs the image and its
// converted sound at once, beside what the number held: a 200 MB image of
// 44100 Hz stereo peaks at about 400 MB.
void RegisterSound(int32_t number, const uint8_t *image, int32_t length);
// Without SoundFlagOverlap every channel playing the sound stops first, so
// starting it again restarts it. Takes the first free channel; when all are
// busy or nothing is held under the number, nothing plays.
void StartSound(int32_t number, int32_t flags);
void SilenceSound(int32_t number);
// Silences and releases every held sound and closes the device; the
// service may be opened again afterwards.
void CloseSoundService();

// For tests: the channels playing a sound now.
int32_t BusySoundChannels();
// For tests: a watcher told of every StartSound, open or closed, before it
// plays anything. The game sets none.
using SoundStartWatcher = void (*)(int32_t number, int32_t flags);
void WatchSoundStarts(SoundStartWatcher watcher);  // nullptr: none
// For tests: the count of registrations queued so far, from which the
// service's counts go on (and wrap around); taken only while it is closed.
void SetSoundJobCount(uint32_t count);
