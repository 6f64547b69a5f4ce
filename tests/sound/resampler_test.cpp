// The resampler against ideal tones: a sound of N frames at R Hz must become
// round(N * 44100 / R) frames of the same tone, clean of images and aliases.
#include "sound/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

constexpr int32_t OutputRate = 44100;
constexpr double Amplitude = 16000.0;
constexpr double Pi = 3.14159265358979323846;

std::vector<int16_t> SineFrames(int64_t frames, int32_t channels, int32_t rate, const std::vector<double> &tones) {
  std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
  for (int64_t n = 0; n < frames; ++n) {
    for (int32_t c = 0; c < channels; ++c) {
      samples[n * channels + c] = static_cast<int16_t>(std::lround(Amplitude * std::sin(2 * Pi * tones[c] * n / rate)));
    }
  }
  return samples;
}

std::vector<int16_t> Resample(const std::vector<int16_t> &source, int32_t channels, int32_t fromRate,
                              int32_t toRate = OutputRate) {
  int64_t frames = static_cast<int64_t>(source.size()) / channels;
  std::vector<int16_t> target(static_cast<size_t>(ResampledFrameCount(frames, fromRate, toRate) * channels));
  ResampleFrames(source.data(), frames, channels, fromRate, target.data(), toRate);
  return target;
}

// The edges ring where the sound starts and stops; the filter reaches 32
// periods of the lower rate, so leave 40 of them out at each end.
int64_t EdgeFrames(int32_t rate) { return 40 * OutputRate / std::min(rate, OutputRate) + 2; }

// Signal to error ratio of one channel against the tone at the output rate.
double SnrDb(const std::vector<int16_t> &output, int32_t channels, int32_t channel, double tone, int64_t edge) {
  int64_t frames = static_cast<int64_t>(output.size()) / channels;
  double signal = 0.0, error = 0.0;
  for (int64_t j = edge; j < frames - edge; ++j) {
    double ideal = Amplitude * std::sin(2 * Pi * tone * j / OutputRate);
    double difference = output[j * channels + channel] - ideal;
    signal += ideal * ideal;
    error += difference * difference;
  }
  return 10.0 * std::log10(signal / error);
}

struct ToneRow {
  int32_t rate;
  int64_t frames;
  double tone;
  double minSnrDb;
  int64_t outputFrames;
};

// Linear interpolation gives 5 to 25 dB on the first rows (56 dB at 48 kHz, 1 kHz);
// 80 dB is near the limit of 16-bit rounding at this amplitude.
constexpr ToneRow ToneRows[] = {
    {8000, 4001, 1000.0, 80.0, 22056},    // 22055.51
    {8000, 8000, 3300.0, 80.0, 44100},    // near the top of the passband
    {11025, 5000, 2500.0, 80.0, 20000},
    {22050, 9999, 5000.0, 80.0, 19998},
    {32000, 10001, 9000.0, 80.0, 13783},  // 13782.88
    {44100, 10000, 15000.0, 85.0, 10000},
    {48000, 12345, 15000.0, 80.0, 11342}, // 11341.97
    {48000, 12345, 1000.0, 80.0, 11342},
    {96000, 20001, 15000.0, 80.0, 9188},   // 9187.96
    {192000, 40001, 15000.0, 80.0, 9188},  // 9187.73
    {44099, 10000, 5000.0, 80.0, 10000},   // too many phases for a table
    {1009, 2000, 300.0, 80.0, 87413},      // 87413.28; 44100 phases
    {7350, 3001, 3000.0, 80.0, 18006},     // six phases, near the top of the passband
    {96000, 20001, 1000.0, 80.0, 9188},
    {96001, 20001, 15000.0, 80.0, 9188},   // 9187.86; 44100 phases going down
    {384000, 80001, 15000.0, 80.0, 9188},  // the top rate: the longest kernel
};

void PrintTo(const ToneRow &row, std::ostream *out) {
  *out << row.rate << " Hz, " << row.frames << " frames, " << row.tone << " Hz tone";
}

class ResamplerToneTest : public testing::TestWithParam<ToneRow> {};

TEST_P(ResamplerToneTest, KeepsTheToneAndTheExactLength) {
  const ToneRow &row = GetParam();
  std::vector<int16_t> output = Resample(SineFrames(row.frames, 1, row.rate, {row.tone}), 1, row.rate);
  ASSERT_EQ(row.outputFrames, static_cast<int64_t>(output.size()));
  EXPECT_GE(SnrDb(output, 1, 0, row.tone, EdgeFrames(row.rate)), row.minSnrDb);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerToneTest, testing::ValuesIn(ToneRows),
                         [](const testing::TestParamInfo<ToneRow> &info) {
                           return std::to_string(info.param.rate) + "Hz_" +
                                  std::to_string(static_cast<int>(info.param.tone)) + "Hz";
                         });

struct CountRow {
  int64_t frames;
  int32_t fromRate;
  int32_t toRate;
  int64_t expected;
};

constexpr CountRow CountRows[] = {
    {40, 8000, 44100, 221},         // exactly 220.5: halves go up
    {1001, 8000, 44100, 5518},      // 5518.0125
    {999, 48000, 44100, 918},       // 917.83
    {1000, 32000, 44100, 1378},     // 1378.125
    {3, 192000, 44100, 1},          // 0.69
    {1, 192000, 44100, 0},          // 0.23: too short to leave a frame
    {0, 8000, 44100, 0},
    {1000, 0, 44100, 0},            // no rate: nothing
    {383977, 8000, 44100, 2116673}, // the longest image a render makes: 2116673.2
};

TEST(ResampledFrameCount, RoundsToTheNearestFrameHalvesUp) {
  for (const CountRow &row : CountRows) {
    EXPECT_EQ(row.expected, ResampledFrameCount(row.frames, row.fromRate, row.toRate))
        << row.frames << " frames " << row.fromRate << " -> " << row.toRate;
  }
}

TEST(ResampleFrames, EqualRatesCopyEveryFrameExactly) {
  std::vector<int16_t> source = SineFrames(1000, 2, OutputRate, {440.0, 3000.0});
  source[17] = -32768;
  source[18] = 32767;
  EXPECT_EQ(source, Resample(source, 2, OutputRate));
}

// Interleaved channels stay apart: each keeps its own tone.
TEST(ResampleFrames, KeepsStereoChannelsApart) {
  std::vector<int16_t> output = Resample(SineFrames(8000, 2, 22050, {440.0, 3000.0}), 2, 22050);
  ASSERT_EQ(16000u * 2, output.size());
  EXPECT_GE(SnrDb(output, 2, 0, 440.0, EdgeFrames(22050)), 80.0);
  EXPECT_GE(SnrDb(output, 2, 1, 3000.0, EdgeFrames(22050)), 80.0);
  // Between the rows of an odd rate as well.
  output = Resample(SineFrames(6000, 2, 44099, {440.0, 3000.0}), 2, 44099);
  ASSERT_EQ(6000u * 2, output.size());
  EXPECT_GE(SnrDb(output, 2, 0, 440.0, EdgeFrames(44099)), 80.0);
  EXPECT_GE(SnrDb(output, 2, 1, 3000.0, EdgeFrames(44099)), 80.0);
}

// Filters are kept for the pairs used last and rebuilt when needed again:
// a sound comes out the same whatever was resampled before it, including
// rates whose filters are shared (8000 and 32000 Hz going up) or were
// pushed out by a dozen other pairs.
TEST(ResampleFrames, SameSamplesWhateverWasResampledBefore) {
  struct Case {
    int32_t rate;
    std::vector<int16_t> source, first;
  };
  std::vector<Case> cases;
  for (int32_t rate : {8000, 32000, 1009, 96001}) {
    std::vector<int16_t> source = SineFrames(3000, 1, rate, {rate * 0.3});
    source[1500] = 32767;  // an edge that shows any weight that differs
    cases.push_back({rate, source, Resample(source, 1, rate)});
  }
  for (int32_t rate = 8001; rate < 8013; ++rate) Resample(SineFrames(500, 1, rate, {1000.0}), 1, rate);
  for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
    EXPECT_EQ(it->first, Resample(it->source, 1, it->rate)) << it->rate << " Hz";
  }
}

// The cost per output sample grows with the kernel, and doubles where the
// weights are interpolated between rows; equal rates only copy.
TEST(ResampleCostPerSample, FollowsTheKernelLength) {
  EXPECT_EQ(0, ResampleCostPerSample(44100, 44100));
  EXPECT_EQ(0, ResampleCostPerSample(0, 44100));
  int64_t up = ResampleCostPerSample(8000, OutputRate);
  EXPECT_GE(up, 66);  // 32 source frames on each side and the two around the position
  EXPECT_EQ(up, ResampleCostPerSample(32000, OutputRate));
  EXPECT_EQ(2 * up, ResampleCostPerSample(1009, OutputRate));
  EXPECT_GE(ResampleCostPerSample(192000, OutputRate), 4 * 66);
}

// A 23 kHz tone at 48000 Hz cannot exist at 44100 Hz: it must be filtered
// out, not folded back to 21.1 kHz.
TEST(ResampleFrames, DownsamplingRemovesToneAboveTheNewNyquist) {
  std::vector<int16_t> output = Resample(SineFrames(24000, 1, 48000, {23000.0}), 1, 48000);
  int64_t edge = EdgeFrames(48000);
  double energy = 0.0;
  for (size_t j = edge; j + edge < output.size(); ++j) energy += static_cast<double>(output[j]) * output[j];
  double power = energy / static_cast<double>(output.size() - 2 * edge);
  EXPECT_LT(10.0 * std::log10(power / (Amplitude * Amplitude / 2)), -70.0);
}

// A full-scale square wave overshoots at its edges; the overshoot must clip
// at the 16-bit limits rather than wrap round to the opposite sign.
TEST(ResampleFrames, SaturatesOvershootInsteadOfWrapping) {
  constexpr int32_t rate = 8000, half = 8;
  std::vector<int16_t> source(4000);
  for (size_t n = 0; n < source.size(); ++n) source[n] = (n / half) % 2 == 0 ? 32767 : -32768;
  std::vector<int16_t> output = Resample(source, 1, rate);
  int32_t overshoots = 0;
  for (size_t j = EdgeFrames(rate); j + EdgeFrames(rate) < output.size(); ++j) {
    overshoots += output[j] == 32767 || output[j] == -32768;
    // Frames well inside a half period have the sign of that half period.
    double position = static_cast<double>(j) * rate / OutputRate;
    double within = std::fmod(position, half);
    if (within < 1.0 || within > half - 1.0) continue;
    bool high = static_cast<int64_t>(position / half) % 2 == 0;
    EXPECT_EQ(high, output[j] > 0) << "frame " << j;
  }
  EXPECT_GT(overshoots, 0);  // the ringing did reach the limits
}

// Constant signals pass unchanged away from the ends: the weights of every
// phase sum to one.
TEST(ResampleFrames, KeepsAConstantLevel) {
  for (int32_t rate : {8000, 11025, 32000, 48000, 44099, 1009, 96001}) {
    std::vector<int16_t> output = Resample(std::vector<int16_t>(6000, 12345), 1, rate);
    for (size_t j = EdgeFrames(rate); j + EdgeFrames(rate) < output.size(); ++j) {
      ASSERT_NEAR(12345, output[j], 1) << rate << " Hz, frame " << j;
    }
  }
}

}  // namespace
