// Band-limited sample-rate conversion of interleaved signed 16-bit frames,
// so that every sound plays at its declared rate on the device's rate.
#pragma once

#include <cstdint>

// Frames that `frames` source frames at `fromRate` become at `toRate`:
// frames * toRate / fromRate rounded to the nearest integer, halves up, so
// the sound keeps its length to within half an output frame.
int64_t ResampledFrameCount(int64_t frames, int32_t fromRate, int32_t toRate);

// Multiply-adds that one output sample of one channel costs from `fromRate`
// to `toRate` (0 for equal rates, which copy): the work of a conversion is
// known from its sizes before it starts.
int64_t ResampleCostPerSample(int32_t fromRate, int32_t toRate);

// Writes ResampledFrameCount(frames, fromRate, toRate) frames to `target`.
// Output frame j is the source signal, band-limited below half the lower of
// the two rates, taken at source time j * fromRate / toRate; samples before
// the first and after the last frame count as silence. Equal rates copy.
// Results saturate to the 16-bit range (the filter can overshoot edges).
// The filter of each rate pair is built on its first use and kept for the
// pairs used last; call from one thread only. False, with `target` not
// all written, only when memory for the filter runs out.
bool ResampleFrames(const int16_t *source, int64_t frames, int32_t channels, int32_t fromRate,
                    int16_t *target, int32_t toRate);
