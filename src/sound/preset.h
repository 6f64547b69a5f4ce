// A sound preset: the 98-byte parameter block the synthesizer renders, and
// its text form, the standard base64 of those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct SoundPreset {
  int32_t WaveShape;         // 0 square, 1 sawtooth, 2 sine, 3 noise
  float BasePitch;
  float PitchFloor;
  float PitchSlide;
  float PitchSlideChange;
  float SquareDuty;
  float DutySweep;
  float VibratoDepth;
  float VibratoSpeed;
  float SpareParameter;      // read by nothing
  float AttackLength;
  float SustainLength;
  float DecayLength;
  float SustainBoost;
  float LowPassResonance;
  float LowPassCutoff;       // exactly 1.0 switches the low-pass off
  float LowPassSweep;
  float HighPassCutoff;
  float HighPassSweep;
  float FlangerOffset;
  float FlangerSweep;
  float RepeatRate;          // exactly 0 means no repeats
  float PitchJumpRate;       // exactly 1.0 means no jump
  float PitchJumpAmount;
  int8_t ExtraSubSamples;    // each output sample is the mean of this + 1 sub-samples
  int8_t RateIndex;          // the rate the WAV header declares, from SampleRates
};
#pragma pack(pop)

constexpr int32_t PresetSize = 98;
constexpr int32_t PresetTextLength = 132;  // 4 * ceil(98 / 3), ending in one "="

static_assert(sizeof(SoundPreset) == PresetSize, "the block has no padding");
static_assert(offsetof(SoundPreset, BasePitch) == 4 && offsetof(SoundPreset, PitchFloor) == 8 &&
                  offsetof(SoundPreset, PitchSlide) == 12 && offsetof(SoundPreset, PitchSlideChange) == 16 &&
                  offsetof(SoundPreset, SquareDuty) == 20 && offsetof(SoundPreset, DutySweep) == 24 &&
                  offsetof(SoundPreset, VibratoDepth) == 28 && offsetof(SoundPreset, VibratoSpeed) == 32 &&
                  offsetof(SoundPreset, SpareParameter) == 36 && offsetof(SoundPreset, AttackLength) == 40 &&
                  offsetof(SoundPreset, SustainLength) == 44 && offsetof(SoundPreset, DecayLength) == 48 &&
                  offsetof(SoundPreset, SustainBoost) == 52 && offsetof(SoundPreset, LowPassResonance) == 56 &&
                  offsetof(SoundPreset, LowPassCutoff) == 60 && offsetof(SoundPreset, LowPassSweep) == 64 &&
                  offsetof(SoundPreset, HighPassCutoff) == 68 && offsetof(SoundPreset, HighPassSweep) == 72 &&
                  offsetof(SoundPreset, FlangerOffset) == 76 && offsetof(SoundPreset, FlangerSweep) == 80 &&
                  offsetof(SoundPreset, RepeatRate) == 84 && offsetof(SoundPreset, PitchJumpRate) == 88 &&
                  offsetof(SoundPreset, PitchJumpAmount) == 92 && offsetof(SoundPreset, ExtraSubSamples) == 96 &&
                  offsetof(SoundPreset, RateIndex) == 97,
              "field offsets of the preset block");
// The block is copied byte for byte; its numbers are little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a little-endian host");

// Declared playback rates by RateIndex; the synthesizer itself knows none.
constexpr int32_t SampleRateCount = 9;
constexpr int32_t SampleRates[SampleRateCount] = {44100, 8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000};

// An index outside the table declares the rate of index 0.
int32_t DeclaredSampleRate(int8_t rateIndex);

// Overwrites all 98 bytes of `preset` with the decoded text. Groups of four
// characters are decoded in order; a character outside the base64 alphabet
// counts as 0 bits, an incomplete last group is ignored, bytes past the 98th
// are dropped and a short text leaves the rest 0. Reads only up to the text's
// end; a null text decodes as an empty one.
void DecodePreset(const char *text, SoundPreset &preset);

// The 132-character text of a block.
std::string EncodePreset(const SoundPreset &preset);

// True for exactly the texts EncodePreset can produce: 132 characters of the
// alphabet ending in "=", and no stray bits in the last group.
bool IsPresetText(const char *text);
