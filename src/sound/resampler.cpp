// Windowed-sinc resampling through a polyphase table per rate pair. Output
// positions are kept as exact integer fractions of a source frame, so long
// sounds neither drift nor change length. Every sum runs in one fixed order
// of single-precision operations, so the samples do not depend on how wide
// the machine's vectors are.
#include "sound/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr double Pi = 3.14159265358979323846;
// A Kaiser window of beta 8 over 32 periods of the lower rate on each side
// stops about 80 dB; its transition band of about 0.08 of the lower rate,
// centred on the cutoff, ends where that rate's images and aliases begin.
constexpr double ZeroCrossings = 32.0;
constexpr double KaiserBeta = 8.0;
constexpr double CutoffOfLowerRate = 0.46;
// Rate pairs with more distinct output phases than this (odd rates) get
// rows at this many evenly spaced phases instead, and each output frame
// interpolates linearly between the two rows around its phase. The kernel
// is smooth enough at that spacing that the interpolation error stays
// below the 16-bit rounding.
constexpr int64_t InterpolatedPhases = 512;
// Partial sums of a dot product: a fixed count, whatever the vector width.
constexpr int64_t Lanes = 8;
// Output frames mixed from one window of source samples.
constexpr int64_t ChunkFrames = 2048;
// Tables kept for the rate pairs seen last. Rows of at most 560 taps (the
// top rate, 384 kHz, down to 44.1 kHz) at most 513 rows: 1.2 MB a table.
constexpr int32_t KeptTables = 8;
// I0(x) as a power series in x^2 / 4; up to x = 8, 18 terms leave an
// error far below the single precision of the weights.
constexpr int32_t BesselTerms = 18;

// Rows depend only on the rates' ratio, and when going up not even on that
// but only on the count of phases: 8000 and 32000 Hz share one table. A
// plain record, all zero until built: the kept tables need no constructor,
// guard or destructor.
struct Table {
  int64_t step, phases;  // the key: fromRate and toRate over their divisor, step 0 going up
  int64_t reach;         // source frames taken before the output position
  int64_t stride;        // taps a row, a multiple of Lanes; the last ones are 0
  bool interpolated;     // rows at InterpolatedPhases + 1 phases, not at every one
  uint64_t lastUse;
  float *weights;        // rows * stride, malloc'd; none until built
};

Table Tables[KeptTables];
uint64_t TableUses = 0;

// 1 / (k!)^2, the coefficients of I0(x) in powers of x^2 / 4.
struct BesselSeries {
  double coefficients[BesselTerms];
};
constexpr BesselSeries MakeBesselSeries() {
  BesselSeries series{};
  double factorial = 1.0;
  for (int32_t k = 0; k < BesselTerms; ++k) {
    if (k > 0) factorial *= k;
    series.coefficients[k] = 1.0 / (factorial * factorial);
  }
  return series;
}
constexpr BesselSeries Bessel = MakeBesselSeries();

// 1 / n! for the sine and cosine series.
struct FactorialSeries {
  double inverse[17];
};
constexpr FactorialSeries MakeFactorialSeries() {
  FactorialSeries series{};
  double factorial = 1.0;
  for (int32_t n = 0; n < 17; ++n) {
    if (n > 0) factorial *= n;
    series.inverse[n] = 1.0 / factorial;
  }
  return series;
}
constexpr FactorialSeries Factorials = MakeFactorialSeries();

double BesselI0(double x) {
  double quarter = x * x / 4.0, sum = Bessel.coefficients[BesselTerms - 1];
  for (int32_t k = BesselTerms - 2; k >= 0; --k) sum = sum * quarter + Bessel.coefficients[k];
  return sum;
}

// sin and cos from additions and multiplications alone, so that the weights
// do not depend on the maths library a build links: whole quarter turns
// off, then the Taylor series to double precision on [-pi/4, pi/4].
void SineCosine(double x, double &sine, double &cosine) {
  constexpr double QuarterTurn = 1.5707963267948966;        // pi / 2 rounded,
  constexpr double QuarterTurnRest = 6.123233995736766e-17;  // and what that leaves
  double turns = std::floor(x / QuarterTurn + 0.5);
  double r = (x - turns * QuarterTurn) - turns * QuarterTurnRest, r2 = r * r;
  double s = Factorials.inverse[15], c = Factorials.inverse[16];
  for (int32_t n = 13; n >= 1; n -= 2) s = Factorials.inverse[n] - r2 * s;
  for (int32_t n = 14; n >= 0; n -= 2) c = Factorials.inverse[n] - r2 * c;
  s *= r;
  switch (static_cast<int64_t>(turns) & 3) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
}

struct Kernel {
  double cutoff;      // cycles per source frame
  double halfLength;  // source frames on each side of the output position
  int64_t reach;      // source frames taken before the output position
  int64_t stride;     // taps a row: a multiple of Lanes, those past the kernel 0
};

// Three rows of doubles, in one buffer with the sines and cosines of a table.
struct RowScratch {
  double *x, *quarter, *window;
};

// From the reduced ratio, so that equal ratios give equal weights.
Kernel MakeKernel(int64_t step, int64_t phases) {
  Kernel kernel;
  bool down = step > phases;
  kernel.cutoff = down ? CutoffOfLowerRate * static_cast<double>(phases) / static_cast<double>(step) : CutoffOfLowerRate;
  kernel.halfLength = down ? ZeroCrossings * static_cast<double>(step) / static_cast<double>(phases) : ZeroCrossings;
  kernel.reach = static_cast<int64_t>(std::ceil(kernel.halfLength));
  kernel.stride = (2 * kernel.reach + 2 + Lanes - 1) / Lanes * Lanes;
  return kernel;
}

// The weights of one row for an output position `phase` (0..1) past a
// whole source frame: tap t weighs source frame (whole part - reach + t).
// They are normalised to sum to 1, so a constant passes unchanged. Each
// step runs over all the row's taps at once: loops without exits or
// dependencies between taps, which the compiler vectorises where it
// optimises for speed. A table is built once per rate pair.
void FillRow(const Kernel &kernel, double phase, const double *sines, const double *cosines, RowScratch &scratch,
             float *weights) {
  const int64_t taps = kernel.stride;
  double *x = scratch.x, *quarter = scratch.quarter, *window = scratch.window;
  for (int64_t t = 0; t < taps; ++t) {
    x[t] = phase + static_cast<double>(kernel.reach - t);
    double r = x[t] / kernel.halfLength;
    quarter[t] = KaiserBeta * KaiserBeta / 4.0 * std::max(0.0, 1.0 - r * r);
  }
  // I0(beta * sqrt(1 - r^2)) by Horner's rule in x^2 / 4.
  for (int64_t t = 0; t < taps; ++t) window[t] = Bessel.coefficients[BesselTerms - 1];
  for (int32_t k = BesselTerms - 2; k >= 0; --k) {
    for (int64_t t = 0; t < taps; ++t) window[t] = window[t] * quarter[t] + Bessel.coefficients[k];
  }
  // sin(pi * 2 cutoff * x) from the angle at t = 0 and the multiples of
  // the angle between taps.
  double start = Pi * 2.0 * kernel.cutoff * (phase + static_cast<double>(kernel.reach));
  double sinStart, cosStart;
  SineCosine(start, sinStart, cosStart);
  double scale = 2.0 * kernel.cutoff / BesselI0(KaiserBeta);
  for (int64_t t = 0; t < taps; ++t) {
    double u = Pi * 2.0 * kernel.cutoff * x[t];
    double sine = sinStart * cosines[t] - cosStart * sines[t];
    double sinc = u == 0.0 ? 1.0 : sine / u;
    window[t] = std::fabs(x[t]) < kernel.halfLength ? scale * sinc * window[t] : 0.0;
  }
  double sum = 0.0;
  for (int64_t t = 0; t < taps; ++t) sum += window[t];
  for (int64_t t = 0; t < taps; ++t) weights[t] = static_cast<float>(window[t] / sum);
}

// False, and the slot left empty, when memory runs out.
bool BuildTable(Table &table, int64_t step, int64_t phases) {
  Kernel kernel = MakeKernel(step, phases);
  const int64_t taps = kernel.stride;
  bool interpolated = phases > InterpolatedPhases;
  int64_t spacing = interpolated ? InterpolatedPhases : phases;
  int64_t rows = interpolated ? InterpolatedPhases + 1 : phases;
  std::free(table.weights);
  table = Table{};
  // Zeroed: the taps past the kernel stay 0.
  float *weights = static_cast<float *>(std::calloc(static_cast<size_t>(rows * taps), sizeof(float)));
  double *sines = static_cast<double *>(std::malloc(static_cast<size_t>(5 * taps) * sizeof(double)));
  if (weights == nullptr || sines == nullptr) {
    std::free(weights);
    std::free(sines);
    return false;
  }
  table = {step > phases ? step : 0, phases, kernel.reach, taps, interpolated, 0, weights};
  double *cosines = sines + taps;
  for (int64_t t = 0; t < taps; ++t) {
    double angle = Pi * 2.0 * kernel.cutoff * static_cast<double>(t);
    SineCosine(angle, sines[t], cosines[t]);
  }
  // The kernel is even: the row at phase 1 - p is the row at p reversed,
  // tap t of one being tap 2 reach + 1 - t of the other.
  RowScratch scratch{cosines + taps, cosines + 2 * taps, cosines + 3 * taps};
  const int64_t last = 2 * kernel.reach + 1;
  for (int64_t q = 0; q < rows; ++q) {
    float *row = &table.weights[static_cast<size_t>(q * table.stride)];
    if (2 * q <= spacing) {
      FillRow(kernel, static_cast<double>(q) / static_cast<double>(spacing), sines, cosines, scratch, row);
    } else {
      const float *mirror = &table.weights[static_cast<size_t>((spacing - q) * table.stride)];
      for (int64_t t = 0; t <= last; ++t) row[t] = mirror[last - t];
    }
  }
  std::free(sines);
  return true;
}

// The table of the pair, built on its first use; the slot used longest ago
// makes room. None when memory runs out. Called from one thread only.
const Table *TableFor(int64_t step, int64_t phases) {
  int64_t key = step > phases ? step : 0;
  Table *slot = &Tables[0];
  for (Table &table : Tables) {
    if (table.phases == phases && table.step == key) {
      table.lastUse = ++TableUses;
      return &table;
    }
    if (table.lastUse < slot->lastUse) slot = &table;
  }
  if (!BuildTable(*slot, step, phases)) return nullptr;
  slot->lastUse = ++TableUses;
  return slot;
}

// Eight partial sums in two vectors of four, the width every x86 has, so
// that the loop is vectorised and kept in registers at every optimisation
// level (the installed build's -Oz vectorises no plain loop). Each lane
// adds its products in tap order, and the lanes are summed in one fixed
// order after.
using FourLanes = float __attribute__((vector_size(4 * sizeof(float))));

float Dot(const float *weights, const float *samples, int64_t stride) {
  FourLanes low = {}, high = {};
  for (int64_t t = 0; t < stride; t += Lanes) {
    FourLanes w0, w1, s0, s1;
    std::memcpy(&w0, weights + t, sizeof w0);
    std::memcpy(&w1, weights + t + 4, sizeof w1);
    std::memcpy(&s0, samples + t, sizeof s0);
    std::memcpy(&s1, samples + t + 4, sizeof s1);
    low += w0 * s0;
    high += w1 * s1;
  }
  static_assert(Lanes == 8, "two vectors of four lanes");
  return ((low[0] + low[1]) + (low[2] + low[3])) + ((high[0] + high[1]) + (high[2] + high[3]));
}

// The row `fraction` of the way from one row to the next.
void InterpolateRow(const float *below, float fraction, int64_t stride, float *row) {
  const float *above = below + stride;
  for (int64_t t = 0; t < stride; ++t) row[t] = below[t] + fraction * (above[t] - below[t]);
}

// Nearest integer, halves away from zero (in double precision the half is
// added exactly), then within the 16-bit range. A sum of 16-bit samples
// by weights that add up to 1 stays far inside the 32-bit range.
int16_t Saturate(float value) {
  double sample = value;
  int32_t rounded = static_cast<int32_t>(sample + std::copysign(0.5, sample));
  return static_cast<int16_t>(std::min(std::max(rounded, -32768), 32767));
}

}  // namespace

int64_t ResampledFrameCount(int64_t frames, int32_t fromRate, int32_t toRate) {
  if (frames <= 0 || fromRate <= 0 || toRate <= 0) return 0;
  return (2 * frames * toRate + fromRate) / (2 * static_cast<int64_t>(fromRate));
}

int64_t ResampleCostPerSample(int32_t fromRate, int32_t toRate) {
  if (fromRate <= 0 || toRate <= 0 || fromRate == toRate) return 0;
  int64_t divisor = std::gcd(fromRate, toRate), phases = toRate / divisor;
  int64_t stride = MakeKernel(fromRate / divisor, phases).stride;
  return phases > InterpolatedPhases ? 2 * stride : stride;
}

// Aligned, so that the inner loop sits at the same offset of a 32-byte
// block in every binary: where its closing branch crossed one, measured,
// resampling took a fifth longer.
__attribute__((aligned(32))) bool ResampleFrames(const int16_t *source, int64_t frames, int32_t channels,
                                                 int32_t fromRate, int16_t *target, int32_t toRate) {
  int64_t count = ResampledFrameCount(frames, fromRate, toRate);
  if (count == 0 || channels <= 0) return true;
  if (fromRate == toRate) {
    std::memcpy(target, source, static_cast<size_t>(count * channels) * sizeof(int16_t));
    return true;
  }
  // Output frame j lies at j * fromRate / toRate source frames; its
  // remainder is a multiple of the rates' common divisor, so there are
  // toRate / divisor distinct phases.
  const int64_t divisor = std::gcd(fromRate, toRate), step = fromRate / divisor, phases = toRate / divisor;
  const Table *found = TableFor(step, phases);
  if (found == nullptr) return false;
  const Table &table = *found;
  const int64_t stride = table.stride;
  const int64_t wholeStep = step / phases, phaseStep = step % phases;
  // One channel of the source frames that a chunk of output frames reads,
  // with silence where they lie before the first or after the last frame.
  // The row between two of an interpolated table follows it in the buffer.
  const int64_t windowLength = (ChunkFrames - 1) * step / phases + 2 + stride;
  float *window = static_cast<float *>(std::malloc(static_cast<size_t>(windowLength + stride) * sizeof(float)));
  if (window == nullptr) return false;
  float *between = window + windowLength;
  for (int64_t begin = 0; begin < count; begin += ChunkFrames) {
    int64_t end = std::min(count, begin + ChunkFrames);
    int64_t first = begin * step / phases - table.reach;  // the source frame at window[0]
    int64_t length = (end - 1) * step / phases - table.reach + stride - first;
    int64_t inside = std::clamp<int64_t>(-first, 0, length), past = std::clamp<int64_t>(frames - first, inside, length);
    for (int32_t c = 0; c < channels; ++c) {
      std::fill(window, window + inside, 0.0f);
      for (int64_t i = inside; i < past; ++i) window[static_cast<size_t>(i)] = source[(first + i) * channels + c];
      std::fill(window + past, window + length, 0.0f);
      // Output frame j lies at whole + phase / phases source frames.
      int64_t whole = begin * step / phases, phase = begin * step % phases;
      for (int64_t j = begin; j < end; ++j) {
        const float *samples = &window[static_cast<size_t>(whole - table.reach - first)];
        const float *weights;
        if (!table.interpolated) {
          weights = &table.weights[static_cast<size_t>(phase * stride)];
        } else {
          int64_t scaled = phase * InterpolatedPhases;
          float fraction = static_cast<float>(static_cast<double>(scaled % phases) / static_cast<double>(phases));
          InterpolateRow(&table.weights[static_cast<size_t>(scaled / phases * stride)], fraction, stride, between);
          weights = between;
        }
        float value = Dot(weights, samples, stride);
        target[j * channels + c] = Saturate(value);
        whole += wholeStep;
        phase += phaseStep;
        int64_t carry = phase >= phases;
        phase -= carry * phases;
        whole += carry;
      }
    }
  }
  std::free(window);
  return true;
}
