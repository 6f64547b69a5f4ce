// The synthesizer: one global object, the preset followed by its running
// state. SetUpSynth derives the state from the preset; SynthPass renders one
// output sample. Not re-entrant: one render at a time.
#pragma once

#include <cstdint>

#include "base/float_precision.h"
#include "sound/preset.h"

constexpr int32_t FlangerBufferSize = 1024;
constexpr int32_t NoiseTableSize = 32;
constexpr int32_t EnvelopeStageCount = 3;  // attack, sustain, decay; stage 3 ends the sound
constexpr int32_t MinimumPeriod = 8;
// The oscillators by WaveShape: 0 square, 1 sawtooth, 2 sine, 3 noise; a
// shape from WaveShapeCount on, or below 0, is silent.
constexpr int32_t WaveShapeCount = 4;

struct SynthState {
  int32_t SubSamplePhase;    // position in the oscillator period, in sub-samples
  int32_t Playing;           // the render goes on while not 0
  int32_t EnvelopeTime;      // samples into the current stage
  double ExactPeriod;        // period in sub-samples, before vibrato
  float VibratoPeriod;
  double MaxPeriod;          // the pitch floor
  double Slide;
  double SlideDelta;
  int32_t Period;
  float Duty;
  float DutyDelta;
  int32_t EnvelopeStage;
  float EnvelopeVolume;
  float FlangerPosition;
  float FlangerStep;
  int32_t FlangerDelay;      // 0..1023 sub-samples
  int32_t FlangerWrite;      // 0..1023
  float LowPassOutput;
  float LowPassVelocity;
  float LowPassCoefficient;
  float LowPassCoefficientStep;
  float LowPassDamping;
  float HighPassOutput;
  float HighPassCoefficient;
  float HighPassCoefficientStep;
  float VibratoPhase;        // radians
  float VibratoStep;
  float VibratoAmount;
  int32_t RepeatTime;
  int32_t RepeatLimit;       // 0: no restarts
  int32_t JumpTime;
  int32_t JumpLimit;         // 0: no jump, or it is done
  double JumpFactor;
  int32_t EnvelopeLengths[EnvelopeStageCount];
  float FlangerBuffer[FlangerBufferSize];
  float NoiseTable[NoiseTableSize];
};

struct Synthesizer {
  SoundPreset Preset;
  SynthState State;
};

extern Synthesizer Synth;

// Fresh (restart false): the whole state from the preset, noise included.
// Restart: only the pitch settings; envelope, filters, comb and noise go on.
void SetUpSynth(bool restart);

// One pass of the sample loop. Returns true with the output sample, or false
// when this pass ended the sound (pitch floor or envelope): then Playing is 0
// and no sample was made. Also false, doing nothing, while Playing is 0.
bool SynthPass(float *sample);

// Periods, lengths and intervals: truncation toward zero, cut to 32 bits as a
// 64-bit conversion would be. NaN, infinities and anything beyond 64 bits give 0.
int32_t TruncateToInt32(double value);
