// The mixer: sounds held by number, converted once to the device's format,
// and 32 channels that SDL's audio thread mixes. Everything else runs on
// the caller's thread: a registration checks the image, converts it and
// only then takes SDL's audio lock, for as long as it takes to silence the
// number's channels and put the new sound in place of the old one. Starts
// and silences change channels under the same lock, so the callback always
// sees a consistent table.
#include "sound/sound_service.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sound/resampler.h"

namespace {

constexpr int32_t SoundNumberCount = 256;  // numbers 0..255 can hold a sound
constexpr int32_t DefaultVolume = 100;     // percent; 100 mixes at SDL_MIX_MAXVOLUME
constexpr int32_t DeviceRate = 44100;
constexpr int32_t DeviceChannels = 2;
constexpr int32_t DeviceFrames = 512;

// Limits on what an image may declare, so that a hostile header cannot ask
// for a kernel or a buffer beyond reason.
constexpr int32_t MaxImageChannels = 8;
constexpr int64_t MinImageRate = 1000;
constexpr int64_t MaxImageRate = 384000;
constexpr int64_t MaxSoundBytes = int64_t{1} << 28;  // about 25 minutes at the device format
// Multiply-adds of the rate conversion, about a second on one core: the
// longest image the renderer makes (383977 frames) fits at every rate.
constexpr int64_t MaxResampleWork = int64_t{1} << 32;

struct HeldSound {
  uint8_t *bytes;   // in the device's format; malloc'd, so nothing runs at exit
  uint32_t length;  // 0: nothing held
  int32_t volume;
};

struct Channel {
  int32_t busy;
  int32_t number;
  int32_t loop;
  uint32_t position;  // bytes of the sound already mixed
};

HeldSound Sounds[SoundNumberCount];
Channel Channels[SoundChannelCount];
SDL_AudioSpec Device;            // the format the device was opened with
int32_t ServiceOpen = 0;
int32_t AudioStartedHere = 0;    // the audio subsystem is ours to quit
// Told of every start, open or closed, before it plays anything: how the
// tests record what the game plays. The game sets none.
void (*StartWatcher)(int32_t number, int32_t flags) = nullptr;

// Mixes one channel's next `length` bytes; a looped sound wraps as often as
// the buffer needs, a finished one frees its channel.
void MixChannel(Channel &channel, uint8_t *stream, uint32_t length) {
  const HeldSound &sound = Sounds[channel.number];
  int level = sound.volume * SDL_MIX_MAXVOLUME / 100;
  uint32_t done = 0;
  while (channel.busy && done < length) {
    uint32_t chunk = std::min(length - done, sound.length - channel.position);
    SDL_MixAudio(stream + done, sound.bytes + channel.position, chunk, level);
    done += chunk;
    channel.position += chunk;
    if (channel.position < sound.length) continue;
    channel.position = 0;
    channel.busy = channel.loop;
  }
}

void MixCallback(void *, Uint8 *stream, int length) {
  // SDL 1.2 clears the buffer before the callback, SDL 2 underneath a
  // compatibility layer need not: clear it here.
  std::memset(stream, Device.silence, static_cast<size_t>(length));
  for (Channel &channel : Channels) {
    if (channel.busy) MixChannel(channel, stream, static_cast<uint32_t>(length));
  }
}

bool ValidNumber(int32_t number) { return number >= 0 && number < SoundNumberCount; }

// Callers hold the audio lock.
void StopChannels(int32_t number) {
  for (Channel &channel : Channels) {
    if (channel.number == number) channel.busy = 0;
  }
}

// Holds `bytes` (malloc'd, or none) under the number in place of what it
// held, which is silenced and released.
void Hold(int32_t number, uint8_t *bytes, int64_t size) {
  SDL_LockAudio();
  StopChannels(number);
  uint8_t *released = Sounds[number].bytes;
  Sounds[number] = {bytes, static_cast<uint32_t>(size), DefaultVolume};
  SDL_UnlockAudio();
  std::free(released);
}

// --- Reading the image -----------------------------------------------------

struct WaveData {
  Uint16 format;
  int32_t channels;
  int32_t rate;
  const uint8_t *data;
  int64_t size;
};

uint32_t ReadU32(const uint8_t *at) {
  return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
uint32_t ReadU16(const uint8_t *at) { return at[0] | uint32_t{at[1]} << 8; }
bool HasTag(const uint8_t *at, const char *tag) { return std::memcmp(at, tag, 4) == 0; }

int32_t SampleBytes(Uint16 format) { return (format & 0xFF) / 8; }
int64_t FrameBytes(Uint16 format, int32_t channels) { return int64_t{SampleBytes(format)} * channels; }

constexpr int64_t FormatFieldsEnd = 36;  // channels at 22, rate at 24, bits at 34
constexpr int64_t MinFormatBody = 16;    // the PCM fields up to the bits

// The header of a RIFF/WAVE image whose format chunk sits at 12 and whose
// data chunk follows it directly. Every byte read and the whole declared
// data must lie within `length`; offsets are 64-bit, so a huge format size
// cannot wrap around.
bool ReadWave(const uint8_t *image, int64_t length, WaveData &wave) {
  if (length < FormatFieldsEnd) return false;
  if (!HasTag(image, "RIFF") || !HasTag(image + 8, "WAVE") || !HasTag(image + 12, "fmt ")) return false;
  int64_t body = ReadU32(image + 16);
  int64_t dataStart = 28 + body;
  if (body < MinFormatBody || dataStart > length || !HasTag(image + 20 + body, "data")) return false;
  int64_t channels = ReadU16(image + 22);
  int64_t rate = ReadU32(image + 24);
  wave.format = ReadU16(image + 34) == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  wave.size = ReadU32(image + 24 + body);
  wave.data = image + dataStart;
  if (channels < 1 || channels > MaxImageChannels || rate < MinImageRate || rate > MaxImageRate) return false;
  wave.channels = static_cast<int32_t>(channels);
  wave.rate = static_cast<int32_t>(rate);
  return wave.size <= length - dataStart && wave.size % FrameBytes(wave.format, wave.channels) == 0;
}

// --- Converting to the device's format -----------------------------------

// The bytes of a conversion step, malloc'd so that the last step's buffer
// is the one the sound is held in; never a null buffer, even when empty.
struct Pcm {
  uint8_t *bytes;
  int64_t size;
};

uint8_t *Allocate(int64_t size) { return static_cast<uint8_t *>(std::malloc(static_cast<size_t>(size > 0 ? size : 1))); }

bool Resize(Pcm &pcm, int64_t size) {
  void *moved = std::realloc(pcm.bytes, static_cast<size_t>(size > 0 ? size : 1));
  if (moved == nullptr) return false;
  pcm = {static_cast<uint8_t *>(moved), size};
  return true;
}

// The step's result takes the place of its input.
void Replace(Pcm &pcm, uint8_t *bytes, int64_t size) {
  std::free(pcm.bytes);
  pcm = {bytes, size};
}

// SDL changes sample format and channel count at one unchanged rate, which
// every SDL 1.2 does exactly; a converter that cannot do the change shows
// it in len_ratio, even when it says no conversion is needed (the classic
// 1.2 does that for the channel counts it has no filter for, 3, 5 and 7).
// Empty data only has its conversion checked.
bool ConvertLayout(Pcm &pcm, Uint16 fromFormat, int32_t fromChannels, Uint16 toFormat, int32_t toChannels,
                   int32_t rate) {
  SDL_AudioCVT cvt;
  std::memset(&cvt, 0, sizeof cvt);
  int built = SDL_BuildAudioCVT(&cvt, fromFormat, static_cast<Uint8>(fromChannels), rate, toFormat,
                                static_cast<Uint8>(toChannels), rate);
  if (built < 0) return false;
  int64_t fromFrame = FrameBytes(fromFormat, fromChannels), toFrame = FrameBytes(toFormat, toChannels);
  double exactRatio = static_cast<double>(toFrame) / fromFrame;
  if (std::fabs(cvt.len_ratio - exactRatio) > exactRatio * 1e-9) return false;
  if (!cvt.needed || pcm.size == 0) return true;
  int64_t converted = pcm.size / fromFrame * toFrame;
  int64_t room = std::max(pcm.size * std::max(cvt.len_mult, 1), converted);
  if (room > INT32_MAX) return false;
  cvt.len = static_cast<int>(pcm.size);
  if (!Resize(pcm, room)) return false;
  cvt.buf = pcm.bytes;
  if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt != converted) return false;
  return Resize(pcm, converted);
}

// Rate conversion is done here rather than by SDL: the classic 1.2
// converter only doubles or halves the rate and leaves the rest of the
// ratio undone, so sounds would play at the wrong speed and pitch. The
// samples go from the 16-bit data straight into the converted buffer.
bool ConvertRate(Pcm &pcm, int32_t channels, int32_t fromRate, int32_t toRate) {
  if (fromRate == toRate) return true;
  int64_t frameBytes = FrameBytes(AUDIO_S16SYS, channels);
  int64_t frames = pcm.size / frameBytes;
  int64_t outFrames = ResampledFrameCount(frames, fromRate, toRate);
  if (outFrames * frameBytes > MaxSoundBytes) return false;
  uint8_t *converted = Allocate(outFrames * frameBytes);
  if (converted == nullptr) return false;
  bool done = ResampleFrames(reinterpret_cast<const int16_t *>(pcm.bytes), frames, channels, fromRate,
                             reinterpret_cast<int16_t *>(converted), toRate);
  Replace(pcm, converted, outFrames * frameBytes);
  return done;
}

// The device's channels from 16-bit samples at the device's rate. Mono to
// stereo is done here in integers, so every build plays the same bytes:
// SDL 2 (under sdl12-compat) goes through floats there, and on 32-bit x86
// it truncates toward zero (10000 becomes 9999). Other layouts go to SDL.
// Empty data only has its conversion checked.
bool ConvertChannels(Pcm &pcm, int32_t fromChannels, Uint16 toFormat, int32_t toChannels, int32_t rate) {
  if (toFormat != AUDIO_S16SYS || !(fromChannels == toChannels || (fromChannels == 1 && toChannels == 2))) {
    return ConvertLayout(pcm, AUDIO_S16SYS, fromChannels, toFormat, toChannels, rate);
  }
  if (fromChannels == toChannels || pcm.size == 0) return true;
  if (pcm.size * 2 > MaxSoundBytes) return false;
  constexpr int64_t Sample = sizeof(int16_t);
  uint8_t *stereo = Allocate(pcm.size * 2);
  if (stereo == nullptr) return false;
  for (int64_t at = 0; at < pcm.size; at += Sample) {
    std::memcpy(&stereo[2 * at], &pcm.bytes[at], Sample);
    std::memcpy(&stereo[2 * at + Sample], &pcm.bytes[at], Sample);
  }
  Replace(pcm, stereo, pcm.size * 2);
  return true;
}

// Source format to 16-bit at the source layout and rate, then the rate,
// then the device's own format and channels.
bool ConvertWave(const WaveData &wave, Pcm &pcm) {
  pcm = {Allocate(wave.size), wave.size};
  if (pcm.bytes == nullptr) return false;
  if (wave.size > 0) std::memcpy(pcm.bytes, wave.data, static_cast<size_t>(wave.size));
  return ConvertLayout(pcm, wave.format, wave.channels, AUDIO_S16SYS, wave.channels, wave.rate) &&
         ConvertRate(pcm, wave.channels, wave.rate, Device.freq) &&
         ConvertChannels(pcm, wave.channels, Device.format, Device.channels, Device.freq) &&
         pcm.size <= MaxSoundBytes;
}

// 16-bit data whose channels the device has, or mono for a stereo device:
// resampled straight into the buffer the sound is held in (mono into its
// upper half), then widened in place from the front, each frame read
// before the two samples it becomes overwrite it. Misaligned data takes
// the general way.
bool Direct(const WaveData &wave) {
  return wave.format == AUDIO_S16SYS && Device.format == AUDIO_S16SYS &&
         (wave.channels == Device.channels || (wave.channels == 1 && Device.channels == 2)) &&
         reinterpret_cast<uintptr_t>(wave.data) % alignof(int16_t) == 0;
}

bool ConvertDirect(const WaveData &wave, uint8_t *&bytes, int64_t &size) {
  int64_t frames = wave.size / FrameBytes(wave.format, wave.channels);
  int64_t outFrames = ResampledFrameCount(frames, wave.rate, Device.freq);
  size = outFrames * FrameBytes(Device.format, Device.channels);
  if (size == 0) return true;
  bytes = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(size)));
  if (bytes == nullptr) return false;
  int16_t *out = reinterpret_cast<int16_t *>(bytes);
  int16_t *converted = Device.channels == wave.channels ? out : out + outFrames;
  if (!ResampleFrames(reinterpret_cast<const int16_t *>(wave.data), frames, wave.channels, wave.rate, converted,
                      Device.freq)) {
    std::free(bytes);
    return false;
  }
  if (converted != out) {
    for (int64_t i = 0; i < outFrames; ++i) out[2 * i] = out[2 * i + 1] = converted[i];
  }
  return true;
}

// The sound in the device's format, in a buffer of its own (none if empty).
bool ConvertToHeld(const WaveData &wave, uint8_t *&bytes, int64_t &size) {
  bytes = nullptr;
  if (Direct(wave)) return ConvertDirect(wave, bytes, size);
  Pcm pcm = {nullptr, 0};
  bool converted = ConvertWave(wave, pcm);
  if (converted && pcm.size > 0) {
    bytes = pcm.bytes;
    size = pcm.size;
    return true;
  }
  std::free(pcm.bytes);
  size = 0;
  return converted;
}

// What converting the image would take, from its header alone: each
// buffer the conversion fills, and the resampler's work. Checked before
// anything is allocated, so that no header can ask for more.
bool ConversionWithinLimits(const WaveData &wave) {
  int64_t frames = wave.size / FrameBytes(wave.format, wave.channels);
  int64_t outFrames = ResampledFrameCount(frames, wave.rate, Device.freq);
  int64_t samples16 = FrameBytes(AUDIO_S16SYS, wave.channels);
  int64_t largest = std::max({frames * samples16, outFrames * samples16,
                              outFrames * FrameBytes(Device.format, Device.channels)});
  int64_t work = outFrames * wave.channels * ResampleCostPerSample(wave.rate, Device.freq);
  return largest <= MaxSoundBytes && work <= MaxResampleWork;
}

}  // namespace

int32_t OpenSoundService() {
  if (ServiceOpen) return 1;
  // Leave SDL audio as it was found: start the subsystem only if nobody
  // has, and quit it again only if it was started here.
  int32_t startHere = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  if (startHere && SDL_Init(SDL_INIT_AUDIO) < 0) return 0;
  SDL_AudioSpec desired;
  std::memset(&desired, 0, sizeof desired);
  desired.freq = DeviceRate;
  desired.format = AUDIO_S16LSB;
  desired.channels = DeviceChannels;
  desired.samples = DeviceFrames;
  desired.callback = MixCallback;
  SDL_AudioSpec obtained;
  std::memset(&obtained, 0, sizeof obtained);
  if (SDL_OpenAudio(&desired, &obtained) < 0) {
    if (startHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  // The callback reads these once the device is unpaused. They are written
  // under the audio lock, which the callback runs under, so that their
  // order before it does not rest on SDL's unpausing alone.
  SDL_LockAudio();
  Device = obtained;
  std::memset(Channels, 0, sizeof Channels);
  SDL_UnlockAudio();
  AudioStartedHere = startHere;
  ServiceOpen = 1;
  SDL_PauseAudio(0);
  return 1;
}

void RegisterSound(int32_t number, const uint8_t *image, int32_t length) {
  if (!ServiceOpen || !ValidNumber(number) || image == nullptr) return;
  WaveData wave;
  if (!ReadWave(image, length, wave) || !ConversionWithinLimits(wave)) return;
  uint8_t *bytes = nullptr;
  int64_t size = 0;
  // A conversion that fails (SDL refuses the layout, memory runs out)
  // leaves the number as it was, still playing.
  if (ConvertToHeld(wave, bytes, size)) Hold(number, bytes, size);
}

void StartSound(int32_t number, int32_t flags) {
  if (StartWatcher) StartWatcher(number, flags);
  if (!ServiceOpen || !ValidNumber(number)) return;
  SDL_LockAudio();
  if (Sounds[number].length > 0) {
    if ((flags & SoundFlagOverlap) == 0) StopChannels(number);
    for (Channel &channel : Channels) {
      if (channel.busy) continue;
      channel = {1, number, (flags & SoundFlagLoop) != 0, 0};
      break;
    }
  }
  SDL_UnlockAudio();
}

void SilenceSound(int32_t number) {
  if (!ServiceOpen || !ValidNumber(number)) return;
  SDL_LockAudio();
  StopChannels(number);
  SDL_UnlockAudio();
}

void CloseSoundService() {
  if (!ServiceOpen) return;
  SDL_LockAudio();
  std::memset(Channels, 0, sizeof Channels);
  SDL_UnlockAudio();
  SDL_CloseAudio();
  for (HeldSound &sound : Sounds) {
    std::free(sound.bytes);
    sound = {nullptr, 0, 0};
  }
  // The game's quit exit has already called SDL_Quit by now.
  if (AudioStartedHere && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AudioStartedHere = 0;
  ServiceOpen = 0;
}

// The tests' hooks, declared in a header of theirs (the game calls
// neither, so its link drops them).
void WatchSoundStarts(void (*watcher)(int32_t number, int32_t flags)) { StartWatcher = watcher; }

int32_t BusySoundChannels() {
  if (!ServiceOpen) return 0;
  SDL_LockAudio();
  int32_t busy = 0;
  for (const Channel &channel : Channels) busy += channel.busy;
  SDL_UnlockAudio();
  return busy;
}
