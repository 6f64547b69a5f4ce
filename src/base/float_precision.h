// Float and double arithmetic in exactly their own precision: the sounds
// and the world must come out bit for bit the same on every build, and x87
// code (plain -m32) keeps 80-bit intermediates that round differently.
#pragma once

#include <cfloat>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "excess floating-point precision (FLT_EVAL_METHOD is not 0): on 32-bit x86 build with -m32 -msse2 -mfpmath=sse (cmake --toolchain cmake/i386-linux.cmake); the game needs a CPU with SSE2"
#endif
