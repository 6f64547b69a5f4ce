// The SDL 1.2 audio calls of the browser's platform layer that need no
// page (the device is in sdl_web.cpp): mixing, format and channel
// conversion at one rate. They behave as SDL 1.2 does for what the sound
// service asks of them.
#include <SDL.h>

#include <cstring>

namespace {

int16_t ReadS16(const Uint8 *at) { return static_cast<int16_t>(at[0] | at[1] << 8); }

void WriteS16(Uint8 *at, int32_t value) {
  at[0] = static_cast<Uint8>(value & 0xFF);
  at[1] = static_cast<Uint8>((value >> 8) & 0xFF);
}

// --- Conversion steps, run in place on cvt->buf ----------------------------

// Unsigned 8-bit to signed 16-bit: the byte becomes the high byte.
void SDLCALL WidenU8(SDL_AudioCVT *cvt, SDL_AudioFormat) {
  const int count = cvt->len_cvt;
  for (int i = count - 1; i >= 0; --i) WriteS16(cvt->buf + 2 * i, (cvt->buf[i] ^ 0x80) << 8);
  cvt->len_cvt = count * 2;
}

// Signed 16-bit to unsigned 8-bit: the high byte.
void SDLCALL NarrowToU8(SDL_AudioCVT *cvt, SDL_AudioFormat) {
  const int count = cvt->len_cvt / 2;
  for (int i = 0; i < count; ++i) cvt->buf[i] = static_cast<Uint8>((ReadS16(cvt->buf + 2 * i) >> 8) ^ 0x80);
  cvt->len_cvt = count;
}

// Mono to stereo, 16-bit: each sample twice, from the back.
void SDLCALL MonoToStereo(SDL_AudioCVT *cvt, SDL_AudioFormat) {
  const int count = cvt->len_cvt / 2;
  for (int i = count - 1; i >= 0; --i) {
    std::memcpy(cvt->buf + 4 * i + 2, cvt->buf + 2 * i, 2);
    std::memcpy(cvt->buf + 4 * i, cvt->buf + 2 * i, 2);
  }
  cvt->len_cvt = count * 4;
}

// Stereo to mono, 16-bit: the mean of the pair, halved toward zero.
void SDLCALL StereoToMono(SDL_AudioCVT *cvt, SDL_AudioFormat) {
  const int count = cvt->len_cvt / 4;
  for (int i = 0; i < count; ++i) {
    const int32_t sum = ReadS16(cvt->buf + 4 * i) + ReadS16(cvt->buf + 4 * i + 2);
    WriteS16(cvt->buf + 2 * i, sum / 2);
  }
  cvt->len_cvt = count * 2;
}

bool Supported(SDL_AudioFormat format) { return format == AUDIO_U8 || format == AUDIO_S16LSB; }

void AddStep(SDL_AudioCVT *cvt, SDL_AudioFilter step, int mult, double ratio) {
  cvt->filters[cvt->filter_index++] = step;
  if (mult > 1) cvt->len_mult *= mult;
  cvt->len_ratio *= ratio;
}

}  // namespace

extern "C" {

// Sums a 16-bit signed source into the buffer at the given volume (0..128),
// saturating at the ends of the range, as SDL 1.2 mixes for the device
// format the sound service opens (the only format it opens).
void SDL_MixAudio(Uint8 *dst, const Uint8 *src, Uint32 len, int volume) {
  if (volume == 0) return;
  for (Uint32 at = 0; at + 1 < len; at += 2) {
    const int32_t scaled = ReadS16(src + at) * volume / SDL_MIX_MAXVOLUME;
    int32_t sum = ReadS16(dst + at) + scaled;
    if (sum > 32767) sum = 32767;
    if (sum < -32768) sum = -32768;
    WriteS16(dst + at, sum);
  }
}

// Format (unsigned 8-bit, signed 16-bit) and channels (mono, stereo) at one
// rate; anything else cannot be converted (-1). 1: steps to run, 0: none.
int SDL_BuildAudioCVT(SDL_AudioCVT *cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                      SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
  std::memset(cvt, 0, sizeof *cvt);
  cvt->src_format = src_format;
  cvt->dst_format = dst_format;
  cvt->len_mult = 1;
  cvt->len_ratio = 1.0;
  cvt->rate_incr = 1.0;
  const bool channelsKnown = (src_channels == 1 || src_channels == 2) && (dst_channels == 1 || dst_channels == 2);
  if (!Supported(src_format) || !Supported(dst_format) || !channelsKnown || src_rate != dst_rate) return -1;
  if (src_format == AUDIO_U8) AddStep(cvt, WidenU8, 2, 2.0);
  if (src_channels == 1 && dst_channels == 2) AddStep(cvt, MonoToStereo, 2, 2.0);
  if (src_channels == 2 && dst_channels == 1) AddStep(cvt, StereoToMono, 1, 0.5);
  if (dst_format == AUDIO_U8) AddStep(cvt, NarrowToU8, 1, 0.5);
  cvt->needed = cvt->filter_index > 0;
  cvt->filters[cvt->filter_index] = nullptr;
  return cvt->needed;
}

int SDL_ConvertAudio(SDL_AudioCVT *cvt) {
  if (cvt->buf == nullptr) return -1;
  cvt->len_cvt = cvt->len;
  for (int i = 0; i < cvt->filter_index; ++i) cvt->filters[i](cvt, cvt->dst_format);
  return 0;
}

}  // extern "C"
