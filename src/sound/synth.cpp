#include "sound/synth.h"

#include <cmath>
#include <cstdlib>

#include "base/random.h"

Synthesizer Synth;

namespace {

// Constants in the precision the formulas use them: double for the f64 and
// i32 fields, single for the f32 ones.
constexpr double PeriodScale = 100.0;           // a pitch v gives a period of 100 / (v² + 0.001)
constexpr double PeriodBias = 0.001;
constexpr double SlideScale = 0.01;
constexpr double SlideDeltaScale = 0x1.0c6f7a0b5ed8ep-20;  // one step above the double nearest 1e-6
constexpr double JumpShrink = 0.9;
constexpr double JumpGrow = 10.0;
constexpr double IntervalScale = 20000.0;      // repeat and jump intervals
constexpr double IntervalBase = 32.0;
constexpr double EnvelopeScale = 100000.0;
constexpr float DutyScale = 0.5f;
constexpr float DutySweepScale = 0.00005f;
constexpr float LowPassScale = 0.1f;           // also the coefficient's upper limit
constexpr float LowPassSweepScale = 0.0001f;
constexpr float DampingScale = 5.0f;
constexpr float ResonanceScale = 20.0f;
constexpr float DampingBias = 0.01f;
constexpr float DampingLimit = 0.8f;
constexpr float HighPassScale = 0.1f;          // also the coefficient's upper limit
constexpr float HighPassFloor = 0.00001f;
constexpr float HighPassSweepScale = 0.0003f;
constexpr float VibratoSpeedScale = 0.01f;
constexpr float VibratoDepthScale = 0.5f;
constexpr float FlangerScale = 1020.0f;
constexpr int32_t FlangerDelayLimit = FlangerBufferSize - 1;
constexpr int32_t NoiseSteps = 10000;          // 10001 noise values from -1 to 1
constexpr float Pi = 3.1415927f;

double Square(double v) { return v * v; }
double Cube(double v) { return v * v * v; }
float SquareF(float v) { return v * v; }
float CubeF(float v) { return v * v * v; }
float SignedSquareF(float v) { return v < 0.0f ? -(v * v) : v * v; }

// For low < high: the limit a value passes, else the value itself, NaN and
// either zero included. Written as a min then a max, with the operands in
// the order that gives exactly that. The limits pass through an empty
// register constraint so that the compiler sees two variables: then the min
// and the max are one instruction each, where for constants it would make
// compares and branches of them (the sub-sample loop clamps every time).
inline float Clamp(float value, float low, float high) {
#if defined(__SSE__)
  __asm__("" : "+x"(low), "+x"(high));
#endif
  const float belowHigh = high < value ? high : value;
  return low > belowHigh ? low : belowHigh;
}

// The first interval is (1 - v)² * 20000 + 32 samples; `never` switches it off.
int32_t IntervalOf(float v, float never) {
  if (v == never) return 0;
  return TruncateToInt32(Square(1.0 - v) * IntervalScale + IntervalBase);
}

// |x| of a truncated delay; the one value without a magnitude in 32 bits saturates.
int32_t DelayOf(float position) {
  const int64_t delay = std::llabs(static_cast<int64_t>(TruncateToInt32(position)));
  return delay > INT32_MAX ? INT32_MAX : static_cast<int32_t>(delay);
}

void DrawNoise(SynthState &s) {
  for (float &value : s.NoiseTable) {
    value = static_cast<float>(Random(NoiseSteps) / static_cast<double>(NoiseSteps) * 2.0 - 1.0);
  }
}

// The noise draw at a period's end, kept out of line and marked rare: the
// sub-sample loop around it then holds its filter values in registers, which
// the call would otherwise have them kept in memory for.
__attribute__((noinline, cold)) void RedrawNoise(SynthState &s) { DrawNoise(s); }

void SetUpPitch(const SoundPreset &p, SynthState &s) {
  s.ExactPeriod = PeriodScale / (Square(p.BasePitch) + PeriodBias);
  s.Period = TruncateToInt32(s.ExactPeriod);
  s.MaxPeriod = PeriodScale / (Square(p.PitchFloor) + PeriodBias);
  s.Slide = 1.0 - Cube(p.PitchSlide) * SlideScale;
  s.SlideDelta = -Cube(p.PitchSlideChange) * SlideDeltaScale;
  s.Duty = DutyScale - p.SquareDuty * DutyScale;
  s.DutyDelta = -p.DutySweep * DutySweepScale;
  s.JumpFactor = p.PitchJumpAmount >= 0.0f ? 1.0 - Square(p.PitchJumpAmount) * JumpShrink
                                           : 1.0 + Square(p.PitchJumpAmount) * JumpGrow;
  s.JumpTime = 0;
  s.JumpLimit = IntervalOf(p.PitchJumpRate, 1.0f);
}

void SetUpFilters(const SoundPreset &p, SynthState &s) {
  s.LowPassOutput = 0.0f;
  s.LowPassVelocity = 0.0f;
  s.LowPassCoefficient = CubeF(p.LowPassCutoff) * LowPassScale;
  s.LowPassCoefficientStep = 1.0f + p.LowPassSweep * LowPassSweepScale;
  s.LowPassDamping = DampingScale / (1.0f + SquareF(p.LowPassResonance) * ResonanceScale) *
                     (DampingBias + s.LowPassCoefficient);
  if (s.LowPassDamping > DampingLimit) s.LowPassDamping = DampingLimit;
  s.HighPassOutput = 0.0f;
  s.HighPassCoefficient = SquareF(p.HighPassCutoff) * HighPassScale;
  s.HighPassCoefficientStep = 1.0f + p.HighPassSweep * HighPassSweepScale;
  s.VibratoPhase = 0.0f;
  s.VibratoStep = SquareF(p.VibratoSpeed) * VibratoSpeedScale;
  s.VibratoAmount = p.VibratoDepth * VibratoDepthScale;
}

void SetUpEnvelope(const SoundPreset &p, SynthState &s) {
  s.EnvelopeVolume = 0.0f;
  s.EnvelopeStage = 0;
  s.EnvelopeTime = 0;
  const float lengths[EnvelopeStageCount] = {p.AttackLength, p.SustainLength, p.DecayLength};
  for (int32_t k = 0; k < EnvelopeStageCount; ++k) {
    s.EnvelopeLengths[k] = TruncateToInt32(Square(lengths[k]) * EnvelopeScale);
  }
}

void SetUpComb(const SoundPreset &p, SynthState &s) {
  s.FlangerPosition = SignedSquareF(p.FlangerOffset) * FlangerScale;
  s.FlangerStep = SignedSquareF(p.FlangerSweep);
  s.FlangerDelay = DelayOf(s.FlangerPosition);
  s.FlangerWrite = 0;
  for (float &value : s.FlangerBuffer) value = 0.0f;
}

// --- The sample loop ---

// Repeat, jump and slide; false when the period passes an active pitch floor.
bool AdvancePitch(const SoundPreset &p, SynthState &s) {
  s.RepeatTime += 1;
  if (s.RepeatLimit != 0 && s.RepeatTime >= s.RepeatLimit) {
    s.RepeatTime = 0;
    SetUpSynth(true);
  }
  s.JumpTime += 1;
  if (s.JumpLimit != 0 && s.JumpTime >= s.JumpLimit) {
    s.JumpLimit = 0;
    s.ExactPeriod = s.ExactPeriod * s.JumpFactor;
  }
  s.Slide += s.SlideDelta;
  s.ExactPeriod = s.ExactPeriod * s.Slide;
  if (s.ExactPeriod > s.MaxPeriod) {
    s.ExactPeriod = s.MaxPeriod;
    if (p.PitchFloor > 0.0f) return false;
  }
  return true;
}

void SetPeriodAndDuty(SynthState &s) {
  s.VibratoPeriod = static_cast<float>(s.ExactPeriod);
  if (s.VibratoAmount > 0.0f) {
    s.VibratoPhase += s.VibratoStep;
    const double wobble = std::sin(static_cast<double>(s.VibratoPhase)) * s.VibratoAmount;
    s.VibratoPeriod = static_cast<float>(s.ExactPeriod * (1.0 + wobble));
  }
  s.Period = TruncateToInt32(s.VibratoPeriod);
  if (s.Period < MinimumPeriod) s.Period = MinimumPeriod;
  s.Duty = Clamp(s.Duty + s.DutyDelta, 0.0f, DutyScale);
}

// Volume by stage from the progress t / L through it: the attack rises,
// the sustain falls from 1 + 2 * boost to 1, the decay falls to silence.
float EnvelopeVolumeOf(int32_t stage, float progress, float boost) {
  if (stage == 0) return progress;
  if (stage == 1) return 1.0f + (1.0f - progress) * 2.0f * boost;
  return 1.0f - progress;
}

// Stage and volume; false when the decay is over. A stage of no length (or
// a negative one) is complete from its first sample, so no 0 / 0 arises and
// an empty decay still ends on silence.
bool AdvanceEnvelope(const SoundPreset &p, SynthState &s) {
  if (s.EnvelopeStage < 0 || s.EnvelopeStage >= EnvelopeStageCount) return false;
  s.EnvelopeTime += 1;
  if (s.EnvelopeTime > s.EnvelopeLengths[s.EnvelopeStage]) {
    s.EnvelopeTime = 0;
    s.EnvelopeStage += 1;
    if (s.EnvelopeStage == EnvelopeStageCount) return false;
  }
  const int32_t length = s.EnvelopeLengths[s.EnvelopeStage];
  const float progress =
      length > 0 ? static_cast<float>(s.EnvelopeTime) / static_cast<float>(length) : 1.0f;
  s.EnvelopeVolume = EnvelopeVolumeOf(s.EnvelopeStage, progress, p.SustainBoost);
  return true;
}

void SweepCombAndHighPass(SynthState &s) {
  s.FlangerPosition += s.FlangerStep;
  s.FlangerDelay = DelayOf(s.FlangerPosition);
  if (s.FlangerDelay > FlangerDelayLimit) s.FlangerDelay = FlangerDelayLimit;
  if (s.HighPassCoefficientStep != 0.0f) {
    s.HighPassCoefficient = Clamp(s.HighPassCoefficient * s.HighPassCoefficientStep, HighPassFloor, HighPassScale);
  }
}

// Oscillators by WaveShape. Each is a type of its own so that the
// sub-sample loop is compiled once for every shape.
struct SquareWave {
  static constexpr bool noise = false;
  static float Value(const SynthState &, float duty, int32_t, int32_t, float fraction) {
    return fraction < duty ? 0.5f : -0.5f;
  }
};
struct SawtoothWave {
  static constexpr bool noise = false;
  static float Value(const SynthState &, float, int32_t, int32_t, float fraction) { return 1.0f - fraction * 2.0f; }
};
struct SineWave {
  static constexpr bool noise = false;
  static float Value(const SynthState &, float, int32_t, int32_t, float fraction) {
    return static_cast<float>(std::sin(static_cast<double>(fraction * 2.0f * Pi)));
  }
};
// Draws its table anew at every period. The phase is below the period, so
// for a period under 2^26 the product phase * 32 fits 32 bits and a 32-bit
// division gives the index; longer periods take the 64-bit product, which
// keeps the index within 0..31 for a period of any 32-bit length.
constexpr int32_t NarrowNoisePeriod = 1 << 26;
struct NoiseWave {
  static constexpr bool noise = true;
  static float Value(const SynthState &s, float, int32_t phase, int32_t period, float) {
    if (period < NarrowNoisePeriod) {
      return s.NoiseTable[static_cast<uint32_t>(phase) * NoiseTableSize / static_cast<uint32_t>(period)];
    }
    return s.NoiseTable[static_cast<int64_t>(phase) * NoiseTableSize / period];
  }
};
struct SilentWave {
  static constexpr bool noise = false;
  static float Value(const SynthState &, float, int32_t, int32_t, float) { return 0.0f; }
};

// The sub-samples of one output sample. Everything a pass keeps fixed, and
// the running filter, comb and phase values, sit in locals for the length
// of the loop: the filter chain is the loop's critical path, and nothing
// else must wait on memory. The comb's read index moves with its write index
// because the delay is fixed within a pass; both wrap by masking, the same
// as the modulo for the non-negative indices they are.
template <typename Wave>
float MixSubSamples(const SoundPreset &p, SynthState &s, int32_t count) {
  constexpr uint32_t CombMask = FlangerBufferSize - 1;
  static_assert((FlangerBufferSize & CombMask) == 0, "the comb wraps by masking");
  const bool bypass = p.LowPassCutoff == 1.0f;
  const float lowStep = s.LowPassCoefficientStep;
  const float damping = s.LowPassDamping;
  const float highCoefficient = s.HighPassCoefficient;
  const float volume = s.EnvelopeVolume;
  const float duty = s.Duty;
  const int32_t period = s.Period;
  const float periodF = static_cast<float>(period);
  float lowCoefficient = s.LowPassCoefficient;
  float lowOutput = s.LowPassOutput;
  float lowVelocity = s.LowPassVelocity;
  float highOutput = s.HighPassOutput;
  int32_t phase = s.SubSamplePhase;
  uint32_t write = static_cast<uint32_t>(s.FlangerWrite);
  uint32_t read = static_cast<uint32_t>(s.FlangerWrite - s.FlangerDelay + FlangerBufferSize) & CombMask;
  float *const comb = s.FlangerBuffer;
  float sum = 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    phase += 1;
    if (__builtin_expect(phase >= period, 0)) {
      phase %= period;
      if (Wave::noise) RedrawNoise(s);
    }
    const float fraction = static_cast<float>(phase) / periodF;
    float x = Wave::Value(s, duty, phase, period, fraction);
    // Low-pass, then the high-pass on the low-pass's change over this sub-sample.
    const float previous = lowOutput;
    lowCoefficient = Clamp(lowCoefficient * lowStep, 0.0f, LowPassScale);
    if (bypass) {
      lowOutput = x;
      lowVelocity = 0.0f;
    } else {
      lowVelocity += (x - lowOutput) * lowCoefficient;
      lowVelocity -= lowVelocity * damping;
    }
    lowOutput += lowVelocity;
    highOutput += lowOutput - previous;
    highOutput -= highOutput * highCoefficient;
    // The comb: with a delay of 0 the value read is the one just written, x doubles.
    comb[write] = highOutput;
    x = highOutput + comb[read];
    write = (write + 1) & CombMask;
    read = (read + 1) & CombMask;
    sum += x * volume;
  }
  s.SubSamplePhase = phase;
  s.FlangerWrite = static_cast<int32_t>(write);
  s.LowPassCoefficient = lowCoefficient;
  s.LowPassOutput = lowOutput;
  s.LowPassVelocity = lowVelocity;
  s.HighPassOutput = highOutput;
  return sum / static_cast<float>(count);
}

using Mixer = float (*)(const SoundPreset &p, SynthState &s, int32_t count);
constexpr Mixer Mixers[] = {
    MixSubSamples<SquareWave>,
    MixSubSamples<SawtoothWave>,
    MixSubSamples<SineWave>,
    MixSubSamples<NoiseWave>,
};
static_assert(sizeof Mixers / sizeof Mixers[0] == WaveShapeCount, "a mixer for every wave shape");

// The mean of ExtraSubSamples + 1 sub-samples. A count of none or fewer is
// a mean over nothing, taken as silence; a shape outside the table is silent.
float MixSample(const SoundPreset &p, SynthState &s) {
  const int32_t count = p.ExtraSubSamples + 1;
  if (count <= 0) return 0.0f;
  const bool known = p.WaveShape >= 0 && p.WaveShape < WaveShapeCount;
  return (known ? Mixers[p.WaveShape] : MixSubSamples<SilentWave>)(p, s, count);
}

}  // namespace

int32_t TruncateToInt32(double value) {
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  if (!(std::fabs(value) < Limit)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

void SetUpSynth(bool restart) {
  const SoundPreset &p = Synth.Preset;
  SynthState &s = Synth.State;
  if (!restart) s.SubSamplePhase = 0;
  SetUpPitch(p, s);
  if (restart) return;
  SetUpFilters(p, s);
  SetUpEnvelope(p, s);
  SetUpComb(p, s);
  DrawNoise(s);
  s.RepeatTime = 0;
  s.RepeatLimit = IntervalOf(p.RepeatRate, 0.0f);
}

bool SynthPass(float *sample) {
  const SoundPreset &p = Synth.Preset;
  SynthState &s = Synth.State;
  if (s.Playing == 0) return false;
  if (!AdvancePitch(p, s)) {
    s.Playing = 0;
    return false;
  }
  SetPeriodAndDuty(s);
  if (!AdvanceEnvelope(p, s)) {
    s.Playing = 0;
    return false;
  }
  SweepCombAndHighPass(s);
  *sample = MixSample(p, s);
  return true;
}
