// The one random source of the game: spawn positions, stars, enemy spin and
// drift, debris, sparks and the synthesizer's noise all draw from it.
#pragma once

#include <cstdint>

#include "base/float_precision.h"

// A uniform integer from 0 to n inclusive (0 when n <= 0). Seeds itself
// from the clock at its first use.
int32_t Random(int32_t n);

// Tests make runs repeatable with this; the game never calls it.
void SeedRandom(uint64_t seed);
