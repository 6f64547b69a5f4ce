#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "synth_fixture.h"

namespace {

constexpr int32_t RandomPresetCount = 3000;
constexpr int32_t RandomTextCount = 3000;

// Raw bytes: most floats are then huge, tiny, infinite or not numbers, and
// many such sounds run to the image's capacity.
SoundPreset RandomBytes(std::mt19937_64 &random) {
  uint8_t bytes[PresetSize];
  for (uint8_t &byte : bytes) byte = static_cast<uint8_t>(random());
  SoundPreset preset;
  std::memcpy(&preset, bytes, PresetSize);
  return preset;
}

// The same with a few sub-samples a sample, which keeps the long sounds
// cheap; the sub-sample count is what costs, not what can break the bounds.
SoundPreset RandomBytesFewSubSamples(std::mt19937_64 &random) {
  SoundPreset preset = RandomBytes(random);
  preset.ExtraSubSamples = static_cast<int8_t>(std::uniform_int_distribution<int32_t>(-4, 7)(random));
  return preset;
}

constexpr float SoundPreset::*Floats[] = {
    &SoundPreset::BasePitch,      &SoundPreset::PitchFloor,       &SoundPreset::PitchSlide,
    &SoundPreset::PitchSlideChange, &SoundPreset::SquareDuty,     &SoundPreset::DutySweep,
    &SoundPreset::VibratoDepth,   &SoundPreset::VibratoSpeed,     &SoundPreset::SpareParameter,
    &SoundPreset::AttackLength,   &SoundPreset::SustainLength,    &SoundPreset::DecayLength,
    &SoundPreset::SustainBoost,   &SoundPreset::LowPassResonance, &SoundPreset::LowPassCutoff,
    &SoundPreset::LowPassSweep,   &SoundPreset::HighPassCutoff,   &SoundPreset::HighPassSweep,
    &SoundPreset::FlangerOffset,  &SoundPreset::FlangerSweep,     &SoundPreset::RepeatRate,
    &SoundPreset::PitchJumpRate,  &SoundPreset::PitchJumpAmount,
};

// Values a sound designer might type, edges and out-of-range cases included.
SoundPreset RandomPlausible(std::mt19937_64 &random) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int32_t> pick(0, 9);
  SoundPreset preset{};
  for (float SoundPreset::*field : Floats) {
    const int32_t kind = pick(random);
    preset.*field = kind == 0 ? 0.0f : kind == 1 ? 1.0f : unit(random);
  }
  // Short envelopes keep the count of sounds high for the time spent.
  for (float SoundPreset::*field : {&SoundPreset::AttackLength, &SoundPreset::SustainLength,
                                    &SoundPreset::DecayLength}) {
    preset.*field *= 0.3f;
  }
  preset.WaveShape = std::uniform_int_distribution<int32_t>(-1, 5)(random);
  preset.ExtraSubSamples = static_cast<int8_t>(std::uniform_int_distribution<int32_t>(-3, 20)(random));
  preset.RateIndex = static_cast<int8_t>(std::uniform_int_distribution<int32_t>(-2, 10)(random));
  return preset;
}

void ExpectWellFormed(const Rendered &r) {
  ASSERT_GE(r.sound.rendered, 0);
  ASSERT_LE(r.sound.rendered, MaxSoundSamples);
  ASSERT_LE(r.sound.kept, r.sound.rendered);
  ASSERT_GE(r.sound.kept, std::min(r.sound.rendered, TrimFloor));
  const uint32_t n = static_cast<uint32_t>(r.sound.kept);
  ASSERT_EQ(r.image.size(), 46 + 2 * n);
  ASSERT_EQ(U32At(r.image, 4), 38 + 2 * n);
  ASSERT_EQ(U32At(r.image, 42), 2 * n);
  for (int16_t v : ImageSamples(r.image)) ASSERT_LE(std::abs(int32_t{v}), 32000);

  const SynthState &s = Synth.State;
  ASSERT_EQ(s.Playing, 0);
  ASSERT_GE(s.EnvelopeStage, 0);
  ASSERT_LE(s.EnvelopeStage, EnvelopeStageCount);
  ASSERT_GE(s.FlangerWrite, 0);
  ASSERT_LT(s.FlangerWrite, FlangerBufferSize);
  if (r.sound.rendered > 0) {
    ASSERT_GE(s.Period, MinimumPeriod);
    ASSERT_GE(s.SubSamplePhase, 0);
    ASSERT_GE(s.FlangerDelay, 0);
    ASSERT_LT(s.FlangerDelay, FlangerBufferSize);
  }
}

TEST(SynthProperty, RandomPresetsRenderWithinTheImage) {
  std::mt19937_64 random(20240601);
  SeedRandom(4);
  int32_t atCapacity = 0, empty = 0, trimmed = 0;
  for (int32_t k = 0; k < RandomPresetCount; ++k) {
    // One in a hundred keeps its raw sub-sample count too, up to 128.
    const SoundPreset preset = k % 100 == 0 ? RandomBytes(random)
                               : k % 2 == 0 ? RandomBytesFewSubSamples(random)
                                            : RandomPlausible(random);
    SCOPED_TRACE(EncodePreset(preset));
    const Rendered r = Render(preset);
    ExpectWellFormed(r);
    if (HasFatalFailure()) return;
    atCapacity += r.sound.rendered == MaxSoundSamples;
    empty += r.sound.rendered == 0;
    trimmed += r.sound.kept < r.sound.rendered;
  }
  // The mix reaches the capacity, the bare header and the trim.
  EXPECT_GT(atCapacity, 0);
  EXPECT_GT(empty, 0);
  EXPECT_GT(trimmed, 0);
}

// Texts of any length and any bytes; each is copied to a buffer of its exact
// size, so that the sanitizer build catches a read past its end.
TEST(SynthProperty, RandomTextsDecodeWithinTheirBounds) {
  std::mt19937_64 random(99);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  for (int32_t k = 0; k < RandomTextCount; ++k) {
    const size_t length = random() % 300;
    std::vector<char> text(length + 1, '\0');
    for (size_t at = 0; at < length; ++at) {
      const uint64_t r = random();
      char c = alphabet[r % alphabet.size()];
      if (r % 7 == 0) c = static_cast<char>(1 + (r >> 8) % 255);  // any byte but the end
      text[at] = c;
    }
    SoundPreset preset;
    DecodePreset(text.data(), preset);
    const std::string encoded = EncodePreset(preset);
    ASSERT_EQ(encoded.size(), static_cast<size_t>(PresetTextLength));
    ASSERT_TRUE(IsPresetText(encoded.c_str()));
  }
}

}  // namespace
