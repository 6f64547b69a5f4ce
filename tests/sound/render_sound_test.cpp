/*
 * Renders presets to WAV images and checks the sample counts, header, trimming, scaling and the
 * effect of single fields. A preset goes through Render, which returns the image together with the
 * rendered and kept counts and the peak; LoopSamples gives the unscaled samples that the image is
 * compared with. Set-up and rendering work on the shared Synth state, so that state has to be read
 * straight after the call it belongs to. The random seed is shared as well: two renders of a noise
 * sound match only if the same seed is set before each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "synth_fixture.h"

namespace {

// NaN compares unequal even to itself, so the checks below look for it with std::isnan or
// std::isfinite.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

enum class Ending { PitchFloor, Envelope };

// Expected figures for one game sound. The rate, sub-samples, start period and stage lengths hold
// after set-up; the ending and the sample count hold after the render.
struct SoundRow {
  int32_t soundId;
  int32_t rate;
  int32_t subSamples;
  int32_t startPeriod;
  // Lengths of the envelope's three stages in samples, in the order of EnvelopeLengths.
  int32_t attack, sustain, decay;
  Ending endedBy;
  int32_t samples;  // rendered, before the trim
  double seconds;
};

// The rows stay in sound id order from 1, because the noise test finds its row with soundId - 1.
const SoundRow SoundRows[] = {
    {1, 48000, 12, 354, 89, 14439, 14439, Ending::PitchFloor, 6472, 0.13},
    {2, 8000, 9, 2217, 0, 2890, 810, Ending::Envelope, 3702, 0.46},
    {3, 11025, 9, 563, 0, 39, 6250, Ending::Envelope, 6291, 0.57},
    {4, 11025, 12, 156, 159, 359, 1000, Ending::Envelope, 1520, 0.14},
    {5, 22050, 9, 9090, 0, 4839, 22089, Ending::Envelope, 26930, 1.22},
    {6, 32000, 9, 470, 0, 4000, 9, Ending::Envelope, 4011, 0.13},
    {7, 11025, 15, 1457, 0, 2890, 2890, Ending::Envelope, 5782, 0.52},
    {8, 22050, 5, 259, 57759, 9610, 13690, Ending::Envelope, 81061, 3.68},
    {9, 8000, 9, 126, 0, 2559, 1209, Ending::Envelope, 3770, 0.47},
    {10, 32000, 12, 1029, 6250, 359, 33639, Ending::Envelope, 40250, 1.26},
};

TEST(GameSounds, EachPresetRendersItsRow) {
  SeedRandom(1);
  for (const SoundRow &row : SoundRows) {
    SCOPED_TRACE(GameSoundPreset(row.soundId).name);
    const SoundPreset preset = GamePreset(row.soundId);
    EXPECT_EQ(DeclaredSampleRate(preset.RateIndex), row.rate);
    EXPECT_EQ(preset.ExtraSubSamples + 1, row.subSamples);
    // Set up without rendering, because the next checks want the starting period and envelope;
    // Render moves the state on.
    SetUpFresh(preset);
    EXPECT_EQ(Synth.State.Period, row.startPeriod);
    EXPECT_EQ(Synth.State.EnvelopeLengths[0], row.attack);
    EXPECT_EQ(Synth.State.EnvelopeLengths[1], row.sustain);
    EXPECT_EQ(Synth.State.EnvelopeLengths[2], row.decay);

    const Rendered r = Render(preset);
    EXPECT_EQ(r.sound.rendered, row.samples);
    // Read after the render: an envelope that has run through all its stages leaves the stage at
    // EnvelopeStageCount. Any lower stage means that the pitch floor stopped the sound first.
    EXPECT_EQ(Synth.State.EnvelopeStage == EnvelopeStageCount ? Ending::Envelope : Ending::PitchFloor, row.endedBy);
    if (row.endedBy == Ending::Envelope) {
      // Sound 4, for example: 159 + 359 + 1000 + 2 = 1520. Sound 1 stops at 6472, long before its
      // envelope's 28969, so the sum does not apply to it.
      EXPECT_EQ(row.samples, row.attack + row.sustain + row.decay + 2);
    }
    // The table rounds to hundredths, which the tolerance allows for: 6472 / 48000 is 0.1348
    // against 0.13.
    EXPECT_NEAR(static_cast<double>(r.sound.rendered) / row.rate, row.seconds, 0.005);
  }
}

// The header takes 46 bytes, since its format chunk has 18 bytes with an empty extension field at
// offset 36. The size at offset 4 leaves out the first 8 bytes, hence 38 + 2n, and the byte rate
// is twice the sample rate for 16-bit mono.
TEST(WavImage, HeaderOfTheDeclaredRate) {
  const struct {
    int32_t soundId;
    uint32_t rate, byteRate;
  } cases[] = {{1, 48000, 96000}, {2, 8000, 16000}, {9, 8000, 16000}, {4, 11025, 22050}};
  for (const auto &c : cases) {
    SCOPED_TRACE(GameSoundPreset(c.soundId).name);
    const Rendered r = Render(GamePreset(c.soundId));
    const std::vector<uint8_t> &image = r.image;
    const uint32_t n = static_cast<uint32_t>(r.sound.kept);
    // An assertion, not an expectation: the fixed offsets read below need an image of this size.
    ASSERT_EQ(image.size(), 46 + 2 * n);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
    EXPECT_EQ(U32At(image, 4), 38 + 2 * n);
    EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32At(image, 16), 18u);
    EXPECT_EQ(U16At(image, 20), 1u);  // PCM
    EXPECT_EQ(U16At(image, 22), 1u);  // mono
    EXPECT_EQ(U32At(image, 24), c.rate);
    EXPECT_EQ(U32At(image, 28), c.byteRate);
    EXPECT_EQ(U16At(image, 32), 2u);
    EXPECT_EQ(U16At(image, 34), 16u);
    EXPECT_EQ(U16At(image, 36), 0u);
    EXPECT_EQ(std::string(image.begin() + 38, image.begin() + 42), "data");
    EXPECT_EQ(U32At(image, 42), 2 * n);
  }
}

// The fallback has to reach both rate fields of the header: 44100 and its byte rate 88200.
TEST(WavImage, RateIndexOutsideTheTableDeclaresTheFirstRate) {
  for (int8_t index : {int8_t{9}, int8_t{-1}, int8_t{127}, int8_t{-128}}) {
    SoundPreset preset = PlainPreset();
    preset.RateIndex = index;
    const Rendered r = Render(preset);
    EXPECT_EQ(U32At(r.image, 24), 44100u) << int{index};
    EXPECT_EQ(U32At(r.image, 28), 88200u) << int{index};
  }
}

// Every game sound keeps its loudest sample, so the written peak is exactly
// 32000; the trimmed tail is silent and the trim stops at a sound or at 1024.
TEST(WavImage, PeakAndTrimOfTheGameSounds) {
  for (const SoundRow &row : SoundRows) {
    SCOPED_TRACE(GameSoundPreset(row.soundId).name);
    // The same seed is set before LoopSamples and before Render, so that a noise sound gives both
    // the same samples and they can be compared one by one.
    SeedRandom(9);
    const std::vector<float> loop = LoopSamples(GamePreset(row.soundId));
    SeedRandom(9);
    const Rendered r = Render(GamePreset(row.soundId));
    ASSERT_EQ(static_cast<int32_t>(loop.size()), r.sound.rendered);
    const int32_t kept = r.sound.kept;
    for (int32_t k = kept; k < r.sound.rendered; ++k) ASSERT_LE(std::fabs(loop[k]), SilenceLevel) << k;
    // The trim has to stop at the floor or right after an audible sample; going on would cut
    // sound, stopping earlier would leave silence.
    EXPECT_TRUE(kept == TrimFloor || std::fabs(loop[kept - 1]) > SilenceLevel);
    if (row.endedBy == Ending::Envelope) {
      EXPECT_LT(kept, r.sound.rendered);  // the final sample is 0
    }

    const std::vector<int16_t> written = ImageSamples(r.image);
    int32_t loudest = 0;
    for (int16_t v : written) loudest = std::max(loudest, std::abs(int32_t{v}));
    EXPECT_EQ(loudest, 32000);
    // The greatest magnitude on either side of zero: a sound reaching -0.9 and 0.7 has a peak of
    // 0.9. Taking the maximum alone would let the negative side go past the limit.
    const float peak = std::max(*std::max_element(loop.begin(), loop.end()),
                                -*std::min_element(loop.begin(), loop.end()));
    EXPECT_EQ(r.sound.peak, peak);
    for (int32_t k = 0; k < kept; ++k) {
      // Compared exactly, so the render must divide by the peak and multiply by 32000 in double,
      // in this order; another order can round differently near a half.
      ASSERT_EQ(written[k], std::nearbyint(static_cast<double>(loop[k]) / peak * 32000.0)) << k;
    }
  }
}

// Lengths around the trim floor: a sound ends by its envelope on a silent
// sample, which only a sound longer than 1024 samples loses.
TEST(WavImage, TrimAroundTheFloor) {
  // The counts are sustain + 1000 + 2, so 21 gives 1023 and 23 gives 1025. The float 0.03 lies
  // just below 0.03, so its length is cut to 89 instead of 90.
  const struct {
    float sustain;  // squared times 100000: the sustain length
    int32_t rendered, kept;
  } cases[] = {
      {0.0145f, 1023, 1023},  // sustain 21
      {0.015f, 1024, 1024},   // sustain 22
      {0.0153f, 1025, 1024},  // sustain 23
      {0.03f, 1091, 1090},    // sustain 89: only the final silent sample goes
  };
  for (const auto &c : cases) {
    SoundPreset preset = PlainPreset();
    preset.SustainLength = c.sustain;
    preset.DecayLength = 0.1f;  // 1000
    const Rendered r = Render(preset);
    EXPECT_EQ(r.sound.rendered, c.rendered) << c.sustain;
    EXPECT_EQ(r.sound.kept, c.kept) << c.sustain;
  }
}

TEST(WavImage, SilentSoundIsTrimmedToTheFloorAndWrittenAsZeros) {
  SoundPreset preset = PlainPreset();
  // A wave shape the synthesizer does not know yields silence, while the envelope still runs its
  // full length: 4000 + 2 samples.
  preset.WaveShape = NoSuchWaveShape;
  preset.SustainLength = 0.2f;  // 4000 samples
  const Rendered r = Render(preset);
  EXPECT_EQ(r.sound.rendered, 4002);
  EXPECT_EQ(r.sound.kept, TrimFloor);
  // A peak of 0 must not be divided by; the zeros expected below depend on the scaling handling
  // it.
  EXPECT_EQ(r.sound.peak, 0.0f);
  const std::vector<int16_t> written = ImageSamples(r.image);
  EXPECT_EQ(written, std::vector<int16_t>(TrimFloor, 0));
}

// With no samples the image still has its complete header, with a data size of 0 and 38 in the
// size field.
TEST(WavImage, SoundThatEndsOnItsFirstPassIsABareHeader) {
  SoundPreset preset = PlainPreset();
  preset.BasePitch = 0.2f;
  preset.PitchFloor = 0.5f;  // the floor lies above the start pitch
  const Rendered r = Render(preset);
  EXPECT_EQ(r.sound.rendered, 0);
  EXPECT_EQ(r.image.size(), 46u);
  EXPECT_EQ(U32At(r.image, 4), 38u);
  EXPECT_EQ(U32At(r.image, 42), 0u);
  // The peak reported when there was no sample to measure, unlike the 0 of a silent sound.
  EXPECT_EQ(r.sound.peak, 1000000.0f);
}

// The envelope would run far past what the image holds: the render ends there.
TEST(WavImage, LongSoundEndsAtTheImagesCapacity) {
  // Squared and multiplied by 100000, 3 gives 900000 samples, 7000 gives 4.9e12, far beyond 32
  // bits, and the largest value overflows a float. In all three cases the render has to stop at
  // the same capacity.
  const struct {
    const char *name;
    float sustain;
  } cases[] = {{"900000 samples", 3.0f}, {"wrapped 32-bit length", 7000.0f}, {"largest float", 3.4e38f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SoundPreset preset = PlainPreset();
    // One sub-sample for each sample, the least work for a render this long.
    preset.ExtraSubSamples = 0;
    preset.SustainLength = c.sustain;
    preset.DecayLength = 3.0f;
    const Rendered r = Render(preset);
    EXPECT_EQ(r.sound.rendered, MaxSoundSamples);
    EXPECT_EQ(r.image.size(), static_cast<size_t>(WavImageCapacity));
    EXPECT_EQ(U32At(r.image, 42), 2u * MaxSoundSamples);
    EXPECT_EQ(U32At(r.image, 4), 38u + 2u * MaxSoundSamples);
    // Reaching the capacity must also stop the sound, although its envelope has not ended.
    EXPECT_EQ(Synth.State.Playing, 0);
  }
}

// Samples that are not numbers are written as 0; the finite ones are scaled
// to the peak of the finite ones.
TEST(WavImage, SamplesThatAreNotNumbersNeverReachTheImage) {
  const struct {
    const char *name;
    void (*edit)(SoundPreset &);
  } cases[] = {
      {"boost NaN: the sustain is NaN", [](SoundPreset &p) { p.SustainBoost = NaN; }},
      {"boost infinite", [](SoundPreset &p) { p.SustainBoost = Infinity; }},
      {"damping NaN: every sample NaN", [](SoundPreset &p) { p.LowPassResonance = NaN; p.LowPassCutoff = 0.5f; }},
      {"high-pass NaN", [](SoundPreset &p) { p.HighPassCutoff = NaN; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SoundPreset preset = PlainPreset();
    preset.AttackLength = 0.03f;  // 89 finite samples first
    preset.DecayLength = 0.03f;
    c.edit(preset);
    const std::vector<float> loop = LoopSamples(preset);
    const Rendered r = Render(preset);
    ASSERT_EQ(static_cast<int32_t>(loop.size()), r.sound.rendered);
    // Makes sure that the edited field really produced a sample that is not finite; otherwise the
    // loop below would prove nothing.
    EXPECT_TRUE(std::any_of(loop.begin(), loop.end(), [](float s) { return !std::isfinite(s); }));
    const std::vector<int16_t> written = ImageSamples(r.image);
    for (int32_t k = 0; k < r.sound.kept; ++k) {
      const double scaled = std::nearbyint(static_cast<double>(loop[k]) / r.sound.peak * 32000.0);
      // Converting a NaN to an integer is undefined in C++, so the scaling has to turn it into 0
      // before the conversion.
      ASSERT_EQ(written[k], std::isnan(scaled) ? 0 : scaled) << k;
    }
  }
}

TEST(WavImage, ScalingRoundsHalvesToEven) {
  // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2, 31999.5 to 32000. Infinity
  // over infinity is NaN and gives 0, and 2.0 over a peak of 1 would be 64000.
  const struct {
    double sample;
    float peak;
    int16_t written;
  } cases[] = {
      {0.5 / 32000, 1.0f, 0},      {1.5 / 32000, 1.0f, 2},     {2.5 / 32000, 1.0f, 2},
      {-2.5 / 32000, 1.0f, -2},    {31999.5 / 32000, 1.0f, 32000}, {-0.75, 0.75f, -32000},
      {0.0, 0.0f, 0},              {std::nan(""), 1.0f, 0},    {Infinity, Infinity, 0},
      {1.0, Infinity, 0},          {2.0, 1.0f, 32000},        // beyond the peak: held at the limit
  };
  for (const auto &c : cases) EXPECT_EQ(ScaledSample(c.sample, c.peak), c.written) << c.sample << " " << c.peak;
}

// The scaling as the library's rounding and limits give it, the reference
// the inline rounding must match for every input.
int16_t LibraryScaledSample(double sample, float peak) {
  // Catches -0.0f too, which compares equal to zero.
  if (peak == 0.0f) return 0;
  const double scaled = std::nearbyint(sample / peak * 32000.0);
  // Has to come before the limits: fmin and fmax ignore a NaN argument, so a NaN would come out as
  // 32000.
  if (std::isnan(scaled)) return 0;
  // The limits apply before the cast, because converting a double outside the range of int16_t is
  // undefined.
  return static_cast<int16_t>(std::fmax(-32000.0, std::fmin(32000.0, scaled)));
}

// Halves, their neighbours one step away, the limits, zeros of both signs,
// the smallest and largest doubles, infinities and NaN, over peaks of both
// signs and of every kind; then a dense sweep of halves and quarters.
TEST(WavImage, ScalingMatchesTheLibraryRoundingEverywhere) {
  const double inf = std::numeric_limits<double>::infinity();
  // From 4503599627370496, which is 2 to the 52nd, doubles have no fraction; the value after it in
  // the list is the last half below that point.
  std::vector<double> values = {0.0, -0.0, std::nan(""), inf, -inf,
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                4503599627370496.0, 4503599627370495.5, 9007199254740993.0, 1e300, -1e300};
  // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and cutting the fraction would
  // wrongly give 1.
  for (double v : {0.5, 1.5, 2.5, 3.5, 0.49999999999999994, 31998.5, 31999.5, 32000.0, 32000.5, 32001.0,
                   16383.5, 16384.5, 32767.5, 32768.5, 65535.5, 1e6}) {
    // Over a peak of 1 an undivided 1.5 becomes 48000 and tests the limit, while 1.5 / 32000
    // scales back to about 1.5 and tests the rounding.
    for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, inf)}) {
      values.push_back(w);
      values.push_back(-w);
      values.push_back(w / 32000.0);
      values.push_back(-w / 32000.0);
    }
  }
  const float peaks[] = {1.0f, -1.0f, 0.75f, 3.0e-39f, 1e-30f, 1e30f, 0.0f, -0.0f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (float peak : peaks) {
    for (double v : values) {
      ASSERT_EQ(ScaledSample(v, peak), LibraryScaledSample(v, peak)) << v << " " << peak;
    }
  }
  // Steps of a quarter from -35000 to 35000, so the sweep passes both limits. Each value is scaled
  // over a peak of 32000 and again, divided beforehand, over a peak of 1.
  for (int32_t k = -140000; k <= 140000; ++k) {
    const double v = k * 0.25;
    ASSERT_EQ(ScaledSample(v, 32000.0f), LibraryScaledSample(v, 32000.0f)) << v;
    ASSERT_EQ(ScaledSample(v / 32000.0, 1.0f), LibraryScaledSample(v / 32000.0, 1.0f)) << v;
  }
}

// Fields that act through their square give the same sound for v and -v;
// the others that are squared keep their sign in the result.
TEST(PresetFields, SignOfSquaredFields) {
  // No seed is set between the two renders, so a row that expects equal images needs a sound whose
  // samples do not depend on the noise.
  const struct {
    const char *name;
    int32_t soundId;
    float SoundPreset::*field;
    bool same;
  } cases[] = {
      {"BasePitch", 8, &SoundPreset::BasePitch, true},
      {"VibratoSpeed", 8, &SoundPreset::VibratoSpeed, true},
      {"AttackLength", 8, &SoundPreset::AttackLength, true},
      {"SustainLength", 10, &SoundPreset::SustainLength, true},
      {"DecayLength", 8, &SoundPreset::DecayLength, true},
      {"LowPassResonance", 8, &SoundPreset::LowPassResonance, true},
      {"HighPassCutoff", 1, &SoundPreset::HighPassCutoff, true},
      {"PitchFloor", 1, &SoundPreset::PitchFloor, false},
      {"FlangerOffset", 1, &SoundPreset::FlangerOffset, false},
      {"FlangerSweep", 1, &SoundPreset::FlangerSweep, false},
      {"RepeatRate", 8, &SoundPreset::RepeatRate, false},
      {"PitchJumpRate", 8, &SoundPreset::PitchJumpRate, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const SoundPreset preset = GamePreset(c.soundId);
    // Negating a zero would change nothing, and the row would then say nothing about the field.
    ASSERT_NE(preset.*c.field, 0.0f);
    SoundPreset negated = preset;
    negated.*c.field = -(preset.*c.field);
    EXPECT_EQ(Render(preset).image == Render(negated).image, c.same);
  }
}

TEST(PresetFields, SpareParameterChangesNothing) {
  const Rendered reference = Render(GamePreset(8));
  // NaN is the strictest value here: it would spread through any arithmetic that used the field.
  for (float spare : {0.0f, 1.0f, -1e30f, NaN}) {
    SoundPreset preset = GamePreset(8);
    preset.SpareParameter = spare;
    EXPECT_EQ(Render(preset).image, reference.image) << spare;
  }
}

// Nothing that ends a sound depends on the noise.
TEST(NoiseSounds, SameLengthWhateverTheSeed) {
  for (int32_t soundId : {EnemyDestroyedSound, ShotHitSound, NoiseWarbleSound}) {
    SCOPED_TRACE(GameSoundPreset(soundId).name);
    const int32_t expected = SoundRows[soundId - 1].samples;
    std::vector<std::vector<uint8_t>> images;
    for (uint64_t seed : {1u, 2u, 77777u}) {
      SeedRandom(seed);
      const Rendered r = Render(GamePreset(soundId));
      EXPECT_EQ(r.sound.rendered, expected) << seed;
      images.push_back(r.image);
    }
    EXPECT_NE(images[0], images[1]);  // the noise itself does differ
    // Setting the first seed again must bring back the first image byte for byte, though other
    // seeds were rendered in between.
    SeedRandom(1);
    EXPECT_EQ(Render(GamePreset(soundId)).image, images[0]);
  }
}

}  // namespace
