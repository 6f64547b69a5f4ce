/*
 * Random turns 32-bit draws from one generator state into unbiased integers, calling SeedRandom
 * with the clock's nanoseconds when nothing has seeded the state yet.
 */
#include "base/random.h"

#include <ctime>

namespace {

// PCG32 (XSH RR): small, fast and good enough for a game; one stream.
uint64_t RandomState;
bool RandomSeeded;

uint32_t NextRandom32() {
  uint64_t old = RandomState;
  RandomState = old * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 when rot is 0, since shifting a 32-bit value by 32 is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void SeedFromClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  SeedRandom(static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec));
}

}  // namespace

void SeedRandom(uint64_t seed) {
  RandomState = 0;
  NextRandom32();
  RandomState += seed;
  NextRandom32();
  RandomSeeded = true;
}

int32_t Random(int32_t n) {
  if (!RandomSeeded) SeedFromClock();
  if (n <= 0) return 0;
  // Rejection keeps every value of 0..n equally likely.
  const uint32_t range = static_cast<uint32_t>(n) + 1u;
  // This is 2^32 mod range: n = 9 gives range 10 and limit 6, so a product with low half 0..5 is
  // drawn again.
  const uint32_t limit = (0u - range) % range;
  for (;;) {
    uint32_t value = NextRandom32();
    uint64_t product = static_cast<uint64_t>(value) * range;
    if (static_cast<uint32_t>(product) >= limit) return static_cast<int32_t>(product >> 32);
  }
}
