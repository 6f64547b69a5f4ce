// Windowed-sinc resampling. Output positions are kept as exact integer
// fractions of a source frame, so long sounds neither drift nor change
// length, and the tap weights of each distinct fraction are computed once.
#include "sound/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
// A Kaiser window of beta 8 over 32 periods of the lower rate on each side
// stops about 80 dB; its transition band of about 0.08 of the lower rate,
// centred on the cutoff, ends where that rate's images and aliases begin.
constexpr double ZeroCrossings = 32.0;
constexpr double KaiserBeta = 8.0;
constexpr double CutoffOfLowerRate = 0.46;
// Rate pairs with more distinct output phases than this (odd rates) get
// their weights computed for every output frame instead of from a table.
constexpr int64_t MaxTablePhases = 4096;

struct Kernel {
  double cutoff;      // cycles per source frame
  double halfLength;  // source frames on each side of the output position
  int64_t reach;      // source frames taken before the output position
  int64_t taps;
  double windowScale; // 1 / I0(beta): the window is 1 at its centre
};

double BesselI0(double x) {
  double sum = 1.0, term = 1.0, quarter = x * x / 4.0;
  for (int k = 1; term > sum * 1e-15; ++k) {
    term *= quarter / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

Kernel MakeKernel(int32_t fromRate, int32_t toRate) {
  double lower = std::min(fromRate, toRate);
  Kernel kernel;
  kernel.cutoff = CutoffOfLowerRate * lower / fromRate;
  kernel.halfLength = ZeroCrossings * fromRate / lower;
  kernel.reach = static_cast<int64_t>(std::ceil(kernel.halfLength));
  kernel.taps = 2 * kernel.reach + 2;
  kernel.windowScale = 1.0 / BesselI0(KaiserBeta);
  return kernel;
}

double KernelAt(const Kernel &kernel, double x) {
  if (std::fabs(x) >= kernel.halfLength) return 0.0;
  double r = x / kernel.halfLength;
  double window = BesselI0(KaiserBeta * std::sqrt(1.0 - r * r)) * kernel.windowScale;
  double u = 2.0 * kernel.cutoff * x;
  double sinc = u == 0.0 ? 1.0 : std::sin(Pi * u) / (Pi * u);
  return 2.0 * kernel.cutoff * sinc * window;
}

// Tap t weighs source frame (whole part - reach + t) for an output position
// `phase` (0..1) past a whole source frame. The weights sum to 1, so a
// constant signal passes unchanged whatever the phase.
void FillWeights(const Kernel &kernel, double phase, double *weights) {
  double sum = 0.0;
  for (int64_t t = 0; t < kernel.taps; ++t) {
    weights[t] = KernelAt(kernel, phase + static_cast<double>(kernel.reach - t));
    sum += weights[t];
  }
  for (int64_t t = 0; t < kernel.taps; ++t) weights[t] /= sum;
}

int16_t Saturate(double value) {
  return static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// One output frame from the taps around source frame `whole`; frames
// outside the sound are silence.
void MixFrame(const int16_t *source, int64_t frames, int32_t channels, const Kernel &kernel,
              int64_t whole, const double *weights, int16_t *target) {
  int64_t first = whole - kernel.reach;
  int64_t begin = std::max<int64_t>(0, -first);
  int64_t end = std::min<int64_t>(kernel.taps, frames - first);
  for (int32_t c = 0; c < channels; ++c) {
    double sum = 0.0;
    for (int64_t t = begin; t < end; ++t) sum += weights[t] * source[(first + t) * channels + c];
    target[c] = Saturate(sum);
  }
}

}  // namespace

int64_t ResampledFrameCount(int64_t frames, int32_t fromRate, int32_t toRate) {
  if (frames <= 0 || fromRate <= 0 || toRate <= 0) return 0;
  return (2 * frames * toRate + fromRate) / (2 * static_cast<int64_t>(fromRate));
}

void ResampleFrames(const int16_t *source, int64_t frames, int32_t channels, int32_t fromRate,
                    int16_t *target, int32_t toRate) {
  int64_t count = ResampledFrameCount(frames, fromRate, toRate);
  if (count == 0 || channels <= 0) return;
  if (fromRate == toRate) {
    std::memcpy(target, source, static_cast<size_t>(count * channels) * sizeof(int16_t));
    return;
  }
  Kernel kernel = MakeKernel(fromRate, toRate);
  // Output frame j lies at j * fromRate / toRate source frames; its
  // remainder is a multiple of the rates' common divisor, so there are
  // toRate / divisor distinct phases.
  int64_t divisor = std::gcd(fromRate, toRate);
  int64_t phases = toRate / divisor;
  std::vector<double> table;
  std::vector<double> scratch(static_cast<size_t>(kernel.taps));
  if (phases <= MaxTablePhases) {
    table.resize(static_cast<size_t>(phases * kernel.taps));
    for (int64_t q = 0; q < phases; ++q)
      FillWeights(kernel, static_cast<double>(q) / phases, &table[static_cast<size_t>(q * kernel.taps)]);
  }
  for (int64_t j = 0; j < count; ++j) {
    int64_t position = j * fromRate;
    int64_t whole = position / toRate, remainder = position % toRate;
    const double *weights = scratch.data();
    if (!table.empty()) {
      weights = &table[static_cast<size_t>(remainder / divisor * kernel.taps)];
    } else {
      FillWeights(kernel, static_cast<double>(remainder) / toRate, scratch.data());
    }
    MixFrame(source, frames, channels, kernel, whole, weights, target + j * channels);
  }
}
