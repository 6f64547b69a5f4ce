// Rendering a preset into an in-memory RIFF/WAVE image (16-bit mono PCM at
// the rate the preset declares) and registering it with the sound service.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t WavImageCapacity = 768000;     // bytes reserved for each image
constexpr int32_t SampleStoreCapacity = 768000;  // samples reserved for each render
constexpr int32_t WavHeaderSize = 46;
// The image is the smaller limit: a longer sound is cut here.
constexpr int32_t MaxSoundSamples = (WavImageCapacity - WavHeaderSize) / 2;
static_assert(MaxSoundSamples == 383977 && MaxSoundSamples <= SampleStoreCapacity, "capacity of a render");

constexpr int32_t TrimFloor = 1024;    // the trim never takes a sound below this
constexpr double SilenceLevel = 0.001; // tail samples of at most this magnitude are trimmed
constexpr double PeakLevel = 32000.0;  // the loudest sample is written at this magnitude

struct RenderedSound {
  int32_t rendered;  // samples the loop made (at most MaxSoundSamples)
  int32_t kept;      // samples in the image, after the silent tail is trimmed
  float peak;        // the magnitude scaled to 32000 (1000000 when nothing was made)
};

// sample / peak * 32000 rounded to the nearest integer, halves to even. A
// quotient that is not a number (an all-zero sound, a sample that is none)
// gives silence, never garbage.
int16_t ScaledSample(double sample, float peak);

// Bytes of the finished image of a render.
constexpr int32_t ImageBytes(const RenderedSound &sound) { return WavHeaderSize + 2 * sound.kept; }

// Decodes the text into the synthesizer, renders it and writes the finished
// image, ImageBytes of it, to `image`, which holds WavImageCapacity bytes.
// The synthesizer keeps the preset and the final state of this render.
RenderedSound RenderSoundInto(const char *text, uint8_t *image);

// The same, replacing `image` by the finished image (for the tools and
// tests; the game renders into a buffer of its own).
RenderedSound RenderSoundImage(const char *text, std::vector<uint8_t> &image);

// Renders the text and registers the image, all of its bytes, under soundId.
void RenderSound(const char *text, int32_t soundId);

// The ten sounds of the game, in their start-up order.
void RenderGameSounds();
