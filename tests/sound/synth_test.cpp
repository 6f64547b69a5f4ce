/*
 * Pins down the synthesizer's number handling, its set-up values and its sample loop, pass by
 * pass. The synthesizer tests put a preset into the one global Synth through SetUpFresh, step it
 * with SynthPass and read Synth.State between passes, either directly or through LoopSamples. That
 * state is shared and changed in place, so a set-up must come before the first pass, and whatever
 * is to be compared later must be copied out first. Where noise values matter, SeedRandom comes
 * before the set-up. Many expected values are compared exactly, so the tests repeat the
 * synthesizer's arithmetic in the same precision and order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "synth_fixture.h"

namespace {

// Single precision, because it is assigned to the preset's float fields; the truncation cases use
// a double of their own.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The expected values follow one rule: cut toward zero to a 64-bit integer, then keep the low 32
// bits. So 2^32 + 5 leaves 5, and 2^63 - 1024 leaves 0xFFFFFC00, which is -1024. What does not fit
// 64 bits, infinities and non-numbers included, gives 0.
TEST(Truncation, TowardZeroCutTo32BitsAndNonNumbersZero) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {354.74, 354},
      {Infinity, 0},
      {-Infinity, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {4294967301.0, 5},                      // 2^32 + 5
      {2147483648.0, INT32_MIN},              // 2^31
      {-2147483649.0, INT32_MAX},
      {9223372036854774784.0, -1024},         // just below 2^63
      {9223372036854775808.0, 0},             // 2^63: beyond 64 bits
      {1e30, 0},
  };
  // The value is printed because the cases have no names of their own.
  for (const auto &c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

// One set-up value of a preset with one field changed.
struct SetUpCase {
  // Printed on failure; it is the only thing that tells which row of the table failed.
  const char *name;
  // Applied to a new PlainPreset, so a row states only the field it is about.
  void (*edit)(SoundPreset &);
  // Returns double so that int32, float and double fields share one signature; widening any of
  // them to double is exact, so an exact comparison still sees the last bit.
  double (*read)(const SynthState &);
  // For a float field checked exactly this has to start as a float: 0.8f widened to double is not
  // the double 0.8.
  double expected;
  double tolerance;  // 0: exact
};

// Many expected values can be worked out by hand. Envelope lengths are the field squared times
// 100000, cut to an integer: -0.10 gives 1000, while 0.38 gives 14439 because the float lies just
// under 0.38. Flanger offsets square to a scale of 1020 and keep their sign: -0.5 gives position
// -255 and delay 255, and -0.03 gives -0.918, whose delay is cut to 0. Periods are 100 / (pitch *
// pitch + 0.001), hence 100000 for a pitch of 0.
const SetUpCase SetUpCases[] = {
    {"LowPassCoefficient of a cutoff of 0.99", [](SoundPreset &p) { p.LowPassCutoff = 0.99f; },
     [](const SynthState &s) -> double { return s.LowPassCoefficient; }, 0.0970299, 5e-8},
    // Computed in single precision; double intermediates would give 0.5351496.
    {"LowPassDamping of a cutoff of 0.99", [](SoundPreset &p) { p.LowPassCutoff = 0.99f; },
     [](const SynthState &s) -> double { return s.LowPassDamping; }, 0.5351495, 5e-8},
    {"LowPassDamping capped at 0.8", [](SoundPreset &p) { p.LowPassCutoff = 2.0f; },
     [](const SynthState &s) -> double { return s.LowPassDamping; }, 0.8f, 0},
    {"AttackLength 0.38 lies just below 14440", [](SoundPreset &p) { p.AttackLength = 0.38f; },
     [](const SynthState &s) -> double { return s.EnvelopeLengths[0]; }, 14439, 0},
    {"AttackLength -0.04", [](SoundPreset &p) { p.AttackLength = -0.04f; },
     [](const SynthState &s) -> double { return s.EnvelopeLengths[0]; }, 159, 0},
    {"DecayLength -0.10", [](SoundPreset &p) { p.DecayLength = -0.10f; },
     [](const SynthState &s) -> double { return s.EnvelopeLengths[2]; }, 1000, 0},
    {"FlangerPosition of an offset of -0.03", [](SoundPreset &p) { p.FlangerOffset = -0.03f; },
     [](const SynthState &s) -> double { return s.FlangerPosition; }, -0.918f, 0},
    {"FlangerDelay of an offset of -0.03", [](SoundPreset &p) { p.FlangerOffset = -0.03f; },
     [](const SynthState &s) -> double { return s.FlangerDelay; }, 0, 0},
    {"FlangerDelay of an offset of -0.5", [](SoundPreset &p) { p.FlangerOffset = -0.5f; },
     [](const SynthState &s) -> double { return s.FlangerDelay; }, 255, 0},
    {"FlangerStep keeps the sign of the sweep", [](SoundPreset &p) { p.FlangerSweep = -0.5f; },
     [](const SynthState &s) -> double { return s.FlangerStep; }, -0.25, 0},
    {"JumpLimit of a jump rate of 0", [](SoundPreset &p) { p.PitchJumpRate = 0.0f; },
     [](const SynthState &s) -> double { return s.JumpLimit; }, 20032, 0},
    {"JumpLimit of a jump rate of 1: no jump", [](SoundPreset &p) { p.PitchJumpRate = 1.0f; },
     [](const SynthState &s) -> double { return s.JumpLimit; }, 0, 0},
    {"JumpFactor of a jump amount of 0", [](SoundPreset &p) { p.PitchJumpAmount = 0.0f; },
     [](const SynthState &s) -> double { return s.JumpFactor; }, 1.0, 0},
    {"JumpFactor of a jump amount of -0.5", [](SoundPreset &p) { p.PitchJumpAmount = -0.5f; },
     [](const SynthState &s) -> double { return s.JumpFactor; }, 3.5, 0},
    {"RepeatLimit of a repeat rate of 0: no repeats", [](SoundPreset &p) { p.RepeatRate = 0.0f; },
     [](const SynthState &s) -> double { return s.RepeatLimit; }, 0, 0},
    {"RepeatLimit of a repeat rate of 1: the shortest", [](SoundPreset &p) { p.RepeatRate = 1.0f; },
     [](const SynthState &s) -> double { return s.RepeatLimit; }, 32, 0},
    {"ExactPeriod of a base pitch of 0", [](SoundPreset &p) { p.BasePitch = 0.0f; },
     [](const SynthState &s) -> double { return s.ExactPeriod; }, 100000, 1e-9},
    {"Period of a base pitch of 0", [](SoundPreset &p) { p.BasePitch = 0.0f; },
     [](const SynthState &s) -> double { return s.Period; }, 100000, 0},
    {"MaxPeriod of a pitch floor of 0", [](SoundPreset &p) { p.PitchFloor = 0.0f; },
     [](const SynthState &s) -> double { return s.MaxPeriod; }, 100000, 1e-9},
    // The double one step above the double nearest 0.000001.
    {"SlideDelta of a slide change of 1", [](SoundPreset &p) { p.PitchSlideChange = 1.0f; },
     [](const SynthState &s) -> double { return s.SlideDelta; }, -std::nextafter(0.000001, 1.0), 0},
    {"Slide grows for a falling pitch", [](SoundPreset &p) { p.PitchSlide = -0.5f; },
     [](const SynthState &s) -> double { return s.Slide; }, 1.00125, 0},
    // The f64 fields square and cube in double; single-precision powers of
    // these fields differ in the last bits.
    {"ExactPeriod of a base pitch of 0.53", [](SoundPreset &p) { p.BasePitch = 0.53f; },
     [](const SynthState &s) -> double { return s.ExactPeriod; },
     100.0 / (double{0.53f} * double{0.53f} + 0.001), 0},
    {"Slide of a slide of -0.31", [](SoundPreset &p) { p.PitchSlide = -0.31f; },
     [](const SynthState &s) -> double { return s.Slide; },
     1.0 - double{-0.31f} * double{-0.31f} * double{-0.31f} * 0.01, 0},
    {"SlideDelta of a slide change of 0.01", [](SoundPreset &p) { p.PitchSlideChange = 0.01f; },
     [](const SynthState &s) -> double { return s.SlideDelta; },
     -(double{0.01f} * double{0.01f} * double{0.01f}) * std::nextafter(0.000001, 1.0), 0},
    {"Duty of a square duty of -0.27", [](SoundPreset &p) { p.SquareDuty = -0.27f; },
     [](const SynthState &s) -> double { return s.Duty; }, 0.5f - -0.27f * 0.5f, 0},
    {"HighPassCoefficient squares the cutoff", [](SoundPreset &p) { p.HighPassCutoff = -0.5f; },
     [](const SynthState &s) -> double { return s.HighPassCoefficient; }, 0.025f, 0},
};

// Runs a whole set-up for each row, so no row sees state derived from the row before it.
TEST(SynthSetUp, ValuesInTheirPrecision) {
  for (const SetUpCase &c : SetUpCases) {
    SoundPreset preset = PlainPreset();
    c.edit(preset);
    SetUpFresh(preset);
    const double value = c.read(Synth.State);
    // A tolerance of 0 selects bitwise-strict equality rather than EXPECT_NEAR; rows use it
    // wherever a change of precision or of operation order should be noticed.
    if (c.tolerance == 0) {
      EXPECT_EQ(value, c.expected) << c.name;
    } else {
      EXPECT_NEAR(value, c.expected, c.tolerance) << c.name;
    }
  }
}

// Set-up cubes the cutoff, which keeps its sign: -0.5 gives -0.125 * 0.1 = -0.0125. The clamp
// belongs to the loop, not to set-up, so both moments are checked.
TEST(SynthSetUp, NegativeCutoffIsClampedToZeroAtTheFirstSubSample) {
  SoundPreset preset = PlainPreset();
  preset.LowPassCutoff = -0.5f;
  SetUpFresh(preset);
  EXPECT_LT(Synth.State.LowPassCoefficient, 0.0f);
  float sample = 0.0f;
  ASSERT_TRUE(SynthPass(&sample));
  EXPECT_EQ(Synth.State.LowPassCoefficient, 0.0f);
}

// What a restart must leave running, compared before and after.
struct Running {
  // Copies, not references: SetUpSynth writes to the same global state, and a reference would
  // compare the state with itself.
  std::vector<float> noise, comb;
  float lowOutput, lowVelocity, lowCoefficient, highOutput, highCoefficient, vibratoPhase, volume;
  int32_t stage, envelopeTime, flangerWrite, repeatTime;

  // Takes its values at the moment of the call. A field added to the struct has to be filled here
  // and compared in operator== as well, or the restart test will not watch it.
  explicit Running(const SynthState &s)
      : noise(std::begin(s.NoiseTable), std::end(s.NoiseTable)),
        comb(std::begin(s.FlangerBuffer), std::end(s.FlangerBuffer)),
        lowOutput(s.LowPassOutput), lowVelocity(s.LowPassVelocity), lowCoefficient(s.LowPassCoefficient),
        highOutput(s.HighPassOutput), highCoefficient(s.HighPassCoefficient), vibratoPhase(s.VibratoPhase),
        volume(s.EnvelopeVolume), stage(s.EnvelopeStage), envelopeTime(s.EnvelopeTime),
        flangerWrite(s.FlangerWrite), repeatTime(s.RepeatTime) {}
  // Exact comparison of every field, floats included, since a restart must not touch them at all;
  // a non-number anywhere would make two equal snapshots differ.
  bool operator==(const Running &o) const {
    return noise == o.noise && comb == o.comb && lowOutput == o.lowOutput && lowVelocity == o.lowVelocity &&
           lowCoefficient == o.lowCoefficient && highOutput == o.highOutput &&
           highCoefficient == o.highCoefficient && vibratoPhase == o.vibratoPhase && volume == o.volume &&
           stage == o.stage && envelopeTime == o.envelopeTime && flangerWrite == o.flangerWrite &&
           repeatTime == o.repeatTime;
  }
};

// Holds the line between the two modes of SetUpSynth: false, as SetUpFresh calls it, prepares
// everything, while true renews only the pitch side and must not disturb a sound that is under
// way.
TEST(SynthSetUp, RestartRenewsThePitchAndLeavesNoiseCombAndFiltersAlone) {
  SeedRandom(3);
  SoundPreset preset = GamePreset(8);  // square wave with jump, slide, vibrato and filter sweeps
  preset.WaveShape = 3;                // and noise
  SetUpFresh(preset);
  // Taken before any pass, while the period still has the value the preset gives it.
  const double startPeriod = Synth.State.ExactPeriod;
  const int32_t startJumpLimit = Synth.State.JumpLimit;
  float sample = 0.0f;
  // Enough passes to move the pitch, envelope and filters away from their starting values, so that
  // a reset of them would show.
  for (int32_t k = 0; k < 500; ++k) ASSERT_TRUE(SynthPass(&sample));
  // Without this the later check that the period is back at its start could pass with nothing
  // restored.
  ASSERT_NE(Synth.State.ExactPeriod, startPeriod);
  const Running before(Synth.State);
  SetUpSynth(true);
  EXPECT_TRUE(Running(Synth.State) == before);
  EXPECT_EQ(Synth.State.ExactPeriod, startPeriod);
  EXPECT_EQ(Synth.State.JumpTime, 0);
  EXPECT_EQ(Synth.State.JumpLimit, startJumpLimit);
}

// RepeatRate 1 gives a RepeatLimit of 32. Index k holds the state after pass k + 1, so index 31 is
// pass 32, where the restart comes before that pass's slide. The state then equals that after pass
// 1, not the bare set-up value.
TEST(SynthLoop, RepeatRestartsThePitchSweepEveryRepeatLimitPasses) {
  SoundPreset preset = PlainPreset();
  preset.PitchSlide = -0.5f;
  preset.PitchSlideChange = 0.5f;  // the slide itself changes
  preset.DutySweep = 0.5f;         // and so does the duty
  preset.RepeatRate = 1.0f;        // every 32 samples
  SetUpFresh(preset);
  std::vector<double> periods, slides;
  std::vector<float> duties;
  float sample = 0.0f;
  for (int32_t k = 0; k < 40; ++k) {
    ASSERT_TRUE(SynthPass(&sample));
    periods.push_back(Synth.State.ExactPeriod);
    slides.push_back(Synth.State.Slide);
    duties.push_back(Synth.State.Duty);
  }
  // Shows that the sweep had moved by pass 31; the equality on the next line would mean nothing
  // for a period that stands still. The slide and duty checks below come in the same pairs.
  EXPECT_GT(periods[30], periods[0]);
  EXPECT_EQ(periods[31], periods[0]);  // pass 32 restarts, then slides once
  EXPECT_EQ(periods[32], periods[1]);
  EXPECT_NE(slides[30], slides[0]);
  EXPECT_EQ(slides[31], slides[0]);
  EXPECT_NE(duties[30], duties[0]);
  EXPECT_EQ(duties[31], duties[0]);
  EXPECT_EQ(Synth.State.EnvelopeTime, 39);  // the envelope runs on: no attack, 40 passes of sustain
}

// Attack counts from 1 and gives 159 samples; sustain and decay count from 0 and give one more
// than their lengths, 360 and 1001. That makes 1520 samples, and pass 1521 finds the envelope over
// and returns false.
TEST(SynthLoop, ThePassThatEndsASoundAddsNoSample) {
  SoundPreset preset = PlainPreset();
  preset.AttackLength = 0.04f;   // 159
  preset.SustainLength = 0.06f;  // 359
  preset.DecayLength = 0.10f;    // 1000
  SetUpFresh(preset);
  float sample = 0.0f;
  int32_t passes = 0;
  int32_t samples = 0;
  // The bound of 2000 lies above the 1521 passes needed, and turns a sound that never ends into a
  // failed count instead of a hang.
  while (Synth.State.Playing != 0 && passes < 2000) {
    ++passes;
    if (SynthPass(&sample)) ++samples;
  }
  EXPECT_EQ(samples, 1520);
  EXPECT_EQ(passes, 1521);
  // One past the last stage, whose index is 2; this is how an envelope that has run out differs
  // from a sound stopped by its pitch.
  EXPECT_EQ(Synth.State.EnvelopeStage, 3);
  EXPECT_FALSE(SynthPass(&sample));  // an ended sound stays ended
}

// A sound can end before its envelope does, when the falling pitch lengthens the period up to
// MaxPeriod. The two starting values are 100 / (p * p + 0.001) for p = 0.53 and p = 0.2.
TEST(SynthLoop, FireSoundEndsByItsPitchFloor) {
  SetUpFresh(GamePreset(1));
  EXPECT_NEAR(Synth.State.ExactPeriod, 354.74, 0.005);
  EXPECT_NEAR(Synth.State.MaxPeriod, 2439.02, 0.005);
  float sample = 0.0f;
  ASSERT_TRUE(SynthPass(&sample));
  // One pass multiplies the period by the slide once, so the ratio to the starting period is the
  // slide itself.
  EXPECT_NEAR(Synth.State.ExactPeriod / 354.7357, 1.000298, 0.000001);
  // Starts at 1 because the pass checked above has already given a sample.
  int32_t samples = 1;
  while (SynthPass(&sample)) ++samples;
  EXPECT_EQ(samples, 6472);
  EXPECT_EQ(Synth.State.EnvelopeStage, 1);  // the envelope was still sustaining
  // Exact equality: the period is held at the limit when the sound ends and does not overshoot it.
  EXPECT_EQ(Synth.State.ExactPeriod, Synth.State.MaxPeriod);
}

// At 0.01 radians a sample a full vibrato turn takes about 628 samples. The sound lasts 1002, so
// it passes through the deepest point of the swing wherever the vibrato starts.
TEST(SynthLoop, PeriodNeverBelowEightWhateverTheVibrato) {
  SoundPreset preset = PlainPreset();
  preset.VibratoDepth = 3.0f;  // amount 1.5: the vibrato turns the period negative
  preset.VibratoSpeed = 1.0f;   // 0.01 radians a sample
  SetUpFresh(preset);
  float sample = 0.0f;
  int32_t negative = 0;
  while (SynthPass(&sample)) {
    ASSERT_GE(Synth.State.Period, MinimumPeriod);
    if (Synth.State.VibratoPeriod < 0.0f) {
      ++negative;
      EXPECT_EQ(Synth.State.Period, MinimumPeriod);
    }
  }
  // Makes sure the case under test occurred; otherwise the loop could pass on ordinary periods
  // alone.
  EXPECT_GT(negative, 0);
}

// An attack of length 0 gives no sample, since its time starts at 1, so the first pass is already
// sustain at time 0. Its volume is 1 + (1 - 0) * 2 * 0.25 = 1.5.
TEST(SynthLoop, NoAttackStartsAtTheSustainVolume) {
  SoundPreset preset = PlainPreset();
  preset.SustainBoost = 0.25f;
  SetUpFresh(preset);
  float sample = 0.0f;
  ASSERT_TRUE(SynthPass(&sample));
  EXPECT_EQ(Synth.State.EnvelopeStage, 1);
  EXPECT_EQ(Synth.State.EnvelopeTime, 0);
  EXPECT_EQ(Synth.State.EnvelopeVolume, 1.5f);
}

// Stages of no length: one sample each, at the level the stage ends on, so
// there is no 0 / 0 and an envelope-ended sound still ends on silence.
TEST(SynthLoop, EmptySustainOrDecayStagesHaveFiniteVolumes) {
  const struct {
    const char *name;
    float sustain, decay;
  } cases[] = {{"empty sustain", 0.0f, 0.02f}, {"empty decay", 0.02f, 0.0f}, {"both empty", 0.0f, 0.0f}};
  // Indexed by stage. Sustain ends on 1 whatever the boost, because the boost fades to nothing
  // over the stage; the boost of 0.5 below would show as 2 if an empty sustain used its starting
  // level.
  constexpr float EndLevel[EnvelopeStageCount] = {1.0f, 1.0f, 0.0f};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SoundPreset preset = PlainPreset();
    preset.AttackLength = 0.02f;
    preset.SustainLength = c.sustain;
    preset.DecayLength = c.decay;
    preset.SustainBoost = 0.5f;
    SetUpFresh(preset);
    // A reference to the live state, so the checks in the loop see the values of the pass just
    // made.
    const SynthState &s = Synth.State;
    // The attack gives as many samples as its length, sustain and decay one more each: hence the
    // 2, which also covers the single sample of an empty stage.
    const int32_t expected = s.EnvelopeLengths[0] + s.EnvelopeLengths[1] + s.EnvelopeLengths[2] + 2;
    int32_t samples = 0;
    int32_t emptyStagePasses = 0;
    float sample = 0.0f;
    while (SynthPass(&sample)) {
      ++samples;
      ASSERT_TRUE(std::isfinite(sample));
      ASSERT_TRUE(std::isfinite(s.EnvelopeVolume));
      if (s.EnvelopeLengths[s.EnvelopeStage] == 0) {
        ++emptyStagePasses;
        EXPECT_EQ(s.EnvelopeVolume, EndLevel[s.EnvelopeStage]) << "stage " << s.EnvelopeStage;
      }
    }
    EXPECT_EQ(samples, expected);
    // Each comparison counts as 0 or 1, so the case with both stages empty expects 2 passes.
    EXPECT_EQ(emptyStagePasses, (c.sustain == 0.0f) + (c.decay == 0.0f));
    EXPECT_EQ(s.EnvelopeVolume, 0.0f);  // the final sample is silent
  }
}

// A count of no sub-samples is a mean over nothing: silence, and the
// oscillator stands still.
TEST(SynthLoop, NegativeExtraSubSamplesGiveSilenceOfTheEnvelopesLength) {
  // The sub-sample count is this field plus 1, so -1 means none and the others a negative count,
  // down to the smallest int8_t.
  for (int8_t extra : {int8_t{-1}, int8_t{-2}, int8_t{-128}}) {
    SoundPreset preset = PlainPreset();
    preset.ExtraSubSamples = extra;
    const std::vector<float> samples = LoopSamples(preset);
    // The plain preset sustains for times 0 to 1000, which is 1001 samples, and its empty decay
    // adds one. The same 1002 appears in other tests that use this preset.
    EXPECT_EQ(samples.size(), 1002u) << int{extra};
    for (float sample : samples) ASSERT_EQ(sample, 0.0f) << int{extra};
    EXPECT_EQ(Synth.State.SubSamplePhase, 0);
  }
}

TEST(SynthLoop, UnknownWaveShapesAreSilent) {
  // The first shape past the last, one far beyond it, and negative and extreme values, so that a
  // bound checked on one side only would be noticed.
  for (int32_t shape : {NoSuchWaveShape, NoSuchWaveShape + 996, -1, INT32_MIN, INT32_MAX}) {
    SoundPreset preset = PlainPreset();
    preset.WaveShape = shape;
    const std::vector<float> samples = LoopSamples(preset);
    EXPECT_EQ(samples.size(), 1002u) << shape;
    for (float sample : samples) ASSERT_EQ(sample, 0.0f) << shape;
  }
}

// From about 826 the delay needs some 2190 samples at 0.09 each to reach 1023, so the sustain of
// 4000 leaves time to arrive at the limit and stay there while the indexes are watched.
TEST(SynthLoop, CombAndNoiseIndexesStayInRange) {
  SeedRandom(5);
  SoundPreset preset = PlainPreset();
  preset.WaveShape = 3;
  preset.FlangerOffset = 0.9f;   // 826 sub-samples
  preset.FlangerSweep = 0.3f;    // +0.09 a sample: reaches the 1023 limit
  preset.SustainLength = 0.2f;   // 4000 samples
  SetUpFresh(preset);
  float sample = 0.0f;
  bool limited = false;
  while (SynthPass(&sample)) {
    ASSERT_GE(Synth.State.FlangerDelay, 0);
    ASSERT_LE(Synth.State.FlangerDelay, FlangerBufferSize - 1);
    ASSERT_GE(Synth.State.FlangerWrite, 0);
    ASSERT_LT(Synth.State.FlangerWrite, FlangerBufferSize);
    ASSERT_LT(Synth.State.SubSamplePhase, Synth.State.Period);
    // Remembers whether the delay ever stood at its limit; if the sweep stopped short, the range
    // checks would prove little.
    limited = limited || Synth.State.FlangerDelay == FlangerBufferSize - 1;
  }
  EXPECT_TRUE(limited);
}

// One sub-sample a sample, low-pass off, no high-pass cutoff (the sweep
// clamps its coefficient up to 0.00001 at once), comb delay 0 (x doubles)
// and sustain volume 1: sample k is twice the high-pass of the oscillator at
// phase k mod 398, the period of a base pitch of 0.5.
TEST(SynthLoop, OscillatorValuesThroughOpenFiltersAndTheDoublingComb) {
  using Wave = float (*)(float fraction, int32_t phase, const float *noise);
  const struct {
    int32_t shape;
    int32_t passes;  // the noise is drawn anew at the end of the first period
    // Expected oscillator output before the filters, from the fraction of the period, the whole
    // phase and the copied noise table; each shape uses only what it needs.
    Wave wave;
  } cases[] = {
      {0, 600, [](float f, int32_t, const float *) { return f < 0.5f ? 0.5f : -0.5f; }},
      {1, 600, [](float f, int32_t, const float *) { return 1.0f - f * 2.0f; }},
      {2, 600,
       [](float f, int32_t, const float *) { return static_cast<float>(std::sin(double{f * 2.0f * 3.1415927f})); }},
      {3, 397, [](float, int32_t phase, const float *noise) { return noise[phase * 32 / 398]; }},
  };
  // 100 / (0.5 * 0.5 + 0.001) is 398.4, cut to 398.
  constexpr int32_t Period = 398;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shape);
    SeedRandom(21);
    SoundPreset preset = PlainPreset();
    preset.WaveShape = c.shape;
    preset.ExtraSubSamples = 0;
    SetUpFresh(preset);
    // Copied before the first pass, as the live table is overwritten when the phase wraps; the
    // noise case therefore stops at pass 397.
    const std::vector<float> noise(std::begin(Synth.State.NoiseTable), std::end(Synth.State.NoiseTable));
    float previous = 0.0f, high = 0.0f, sample = 0.0f;
    for (int32_t k = 1; k <= c.passes; ++k) {
      ASSERT_TRUE(SynthPass(&sample));
      ASSERT_EQ(Synth.State.Period, Period);
      // The phase advances before the oscillator is read, so the first pass reads phase 1 and pass
      // 398 wraps to 0.
      const int32_t phase = k % Period;
      const float x = c.wave(static_cast<float>(phase) / static_cast<float>(Period), phase, noise.data());
      // The high-pass written out by hand: add the change of the input, then take off a small
      // share. The steps and float constants must stay in this order, because the result is
      // compared exactly.
      high += x - previous;
      high -= high * 0.00001f;
      previous = x;
      // The factor 2 is the comb: with a delay of 0 it adds the sample just written to itself.
      ASSERT_EQ(sample, 2.0f * high) << "sample " << k;
    }
  }
}

// Noise at periods around the largest one whose phase * 32 still fits 32
// bits, and far beyond it: every sub-sample reads the entry that the exact
// quotient names, near the start, the middle and the end of the period.
// The periods are ones a single-precision vibrato period can hold.
TEST(SynthLoop, NoiseIndexIsTheExactQuotientAtLongPeriods) {
  // With a period of 2^26 the largest phase times 32 is 2^31 - 32, which still fits; with 2^26 + 8
  // it can pass 2^31. The last value, 2^31 - 128, is the largest float below 2^31.
  const int32_t periods[] = {(1 << 26) - 4, 1 << 26, (1 << 26) + 8, 1 << 28, 2147483520};
  for (int32_t period : periods) {
    // Forty passes from each start cover entry 0, the step from entry 15 to 16 at half the period,
    // and the wrap from entry 31 back to 0 at pass 20.
    for (int32_t start : {3, period / 2 - 10, period - 20}) {
      SCOPED_TRACE(testing::Message() << "period " << period << ", phase " << start);
      SeedRandom(23);
      SoundPreset preset = PlainPreset();
      preset.WaveShape = 3;
      preset.ExtraSubSamples = 0;
      SetUpFresh(preset);
      // Written into the state after set-up because no pitch reaches such periods: the longest one
      // set-up gives is 100000. MaxPeriod has to rise with it, or the period would be held to the
      // old limit.
      Synth.State.ExactPeriod = period;
      Synth.State.MaxPeriod = period;
      Synth.State.SubSamplePhase = start;
      float previous = 0.0f, high = 0.0f, sample = 0.0f;
      for (int32_t k = 1; k <= 40; ++k) {
        ASSERT_TRUE(SynthPass(&sample));
        ASSERT_EQ(Synth.State.Period, period);
        // 64 bits, so that the product with 32 in the table index below is exact for the longest
        // periods too.
        const int64_t phase = (static_cast<int64_t>(start) + k) % period;
        ASSERT_EQ(Synth.State.SubSamplePhase, phase);
        // The table after the pass is the one it read: a draw comes first.
        const float x = Synth.State.NoiseTable[phase * 32 / period];
        high += x - previous;
        high -= high * 0.00001f;
        previous = x;
        ASSERT_EQ(sample, 2.0f * high) << "sample " << k;
      }
    }
  }
}

// A cutoff of exactly 1.0 bypasses the filter: the output is the oscillator's value and no
// velocity builds up. The sweep acts on the coefficient all the same.
TEST(SynthLoop, WithoutTheLowPassTheOscillatorPassesAndTheCoefficientStillSweeps) {
  SoundPreset preset = PlainPreset();  // cutoff exactly 1.0
  preset.LowPassSweep = -1.0f;
  SetUpFresh(preset);
  const float start = Synth.State.LowPassCoefficient;
  float sample = 0.0f;
  ASSERT_TRUE(SynthPass(&sample));
  EXPECT_EQ(Synth.State.LowPassVelocity, 0.0f);
  EXPECT_EQ(Synth.State.LowPassOutput, 0.5f);  // the square wave's high level
  EXPECT_LT(Synth.State.LowPassCoefficient, start);
}

TEST(SynthLoop, LowPassStepsTowardTheOscillatorWithDamping) {
  SoundPreset preset = PlainPreset();
  preset.LowPassCutoff = 0.5f;  // coefficient 0.0125, damping 5 * (0.01 + 0.0125)
  // One sub-sample a pass, so the state after the pass shows a single filter step.
  preset.ExtraSubSamples = 0;
  SetUpFresh(preset);
  const float coefficient = 0.5f * 0.5f * 0.5f * 0.1f;
  ASSERT_EQ(Synth.State.LowPassDamping, 5.0f * (0.01f + coefficient));
  float sample = 0.0f;
  ASSERT_TRUE(SynthPass(&sample));
  // In numbers: 0.5 * 0.0125 = 0.00625, and a damping of 0.1125 leaves about 0.005547. The output
  // starts at 0 and moves by the velocity, so after one step the two are equal.
  float velocity = 0.5f * coefficient;  // from rest toward the square's high level
  velocity -= velocity * Synth.State.LowPassDamping;
  EXPECT_EQ(Synth.State.LowPassVelocity, velocity);
  EXPECT_EQ(Synth.State.LowPassOutput, velocity);
}

// Attack t / L from t = 1, then sustain and decay from t = 0, each to its length.
TEST(SynthLoop, EnvelopeVolumeOfEveryPassByStage) {
  SoundPreset preset = PlainPreset();
  preset.AttackLength = 0.1f;   // 1000 samples each
  preset.DecayLength = 0.1f;
  preset.SustainBoost = 0.25f;
  preset.ExtraSubSamples = 0;
  SetUpFresh(preset);
  const SynthState &s = Synth.State;
  // The stage loops below divide by 1000 and run to 1000, so a length cut to 999 should stop the
  // test here and not as a puzzling volume mismatch.
  ASSERT_EQ(s.EnvelopeLengths[0], 1000);
  ASSERT_EQ(s.EnvelopeLengths[1], 1000);
  ASSERT_EQ(s.EnvelopeLengths[2], 1000);
  const struct {
    // The time of the stage's first sample: 1 for the attack, so that a sound does not open on a
    // silent sample, and 0 for the others.
    int32_t stage, firstTime;
    // Volume for a progress from 0 to 1. With the boost of 0.25 sustain falls from 1.5 through
    // 1.25 at the middle to 1, where the decay takes over without a jump.
    float (*volume)(float progress);
  } stages[] = {
      {0, 1, [](float t) { return t; }},
      {1, 0, [](float t) { return 1.0f + (1.0f - t) * 2.0f * 0.25f; }},
      {2, 0, [](float t) { return 1.0f - t; }},
  };
  float sample = 0.0f;
  for (const auto &stage : stages) {
    // The upper end is included, so the three stages give 1000, 1001 and 1001 samples, and the
    // pass after them must return false.
    for (int32_t t = stage.firstTime; t <= 1000; ++t) {
      ASSERT_TRUE(SynthPass(&sample));
      ASSERT_EQ(s.EnvelopeStage, stage.stage);
      ASSERT_EQ(s.EnvelopeTime, t);
      ASSERT_EQ(s.EnvelopeVolume, stage.volume(static_cast<float>(t) / 1000.0f)) << "stage " << stage.stage << " t " << t;
    }
  }
  EXPECT_FALSE(SynthPass(&sample));
}

TEST(SynthLoop, NoiseTableHoldsEvenlySpacedValues) {
  SeedRandom(11);
  SetUpFresh(GamePreset(2));
  for (float value : Synth.State.NoiseTable) {
    ASSERT_GE(value, -1.0f);
    ASSERT_LE(value, 1.0f);
    // Inverts value = step / 5000 - 1; -0.5, for example, is step 2500. Rounding to float moves a
    // value by a small fraction of a step, which the tolerance below allows for.
    const double step = (value + 1.0) / 2.0 * 10000.0;  // which of the 10001 values
    EXPECT_NEAR(step, std::round(step), 1e-3);
  }
}

// A non-number fails every ordered comparison and is cut to the integer 0. The period must
// therefore still come out at the minimum or above, the comb delay at 0, and the length must
// depend on the envelope alone.
TEST(SynthLoop, NotANumberInThePresetEndsAsUsual) {
  SoundPreset preset = PlainPreset();
  preset.BasePitch = NaN;  // no pitch floor can end it: the envelope does
  preset.PitchSlide = NaN;
  preset.FlangerOffset = NaN;
  preset.VibratoDepth = NaN;
  const std::vector<float> samples = LoopSamples(preset);
  EXPECT_EQ(samples.size(), 1002u);
  EXPECT_GE(Synth.State.Period, MinimumPeriod);
  EXPECT_EQ(Synth.State.FlangerDelay, 0);
}

}  // namespace
