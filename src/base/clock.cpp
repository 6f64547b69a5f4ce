/*
 * Turns monotonic time into milliseconds from a lazily set origin, and sleeps; a test clock
 * overrides both.
 */
#include "base/clock.h"

#include <cerrno>
#include <ctime>

namespace {

ClockSource TestClock;
MonotonicSource TestMonotonic;
bool ClockStarted;
time_t ClockBaseSecond;

timespec MonotonicNow() {
  if (TestMonotonic) return TestMonotonic();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

}  // namespace

int32_t ReadClock() {
  if (TestClock) return TestClock();
  const timespec now = MonotonicNow();
  if (!ClockStarted) {
    ClockStarted = true;
    ClockBaseSecond = now.tv_sec;
  }
  // The origin drops the nanoseconds: a first reading at 100.9 s gives 900, one at 102.25 s gives
  // 2250.
  const int64_t ms = static_cast<int64_t>(now.tv_sec - ClockBaseSecond) * 1000 + now.tv_nsec / 1000000;
  return static_cast<int32_t>(ms);
}

void SleepMilliseconds(int32_t ms) {
  if (ms <= 0 || TestClock) return;
  timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // When a signal interrupts, nanosleep stores the time left in pause, so the loop sleeps only the
  // remainder.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void SetClockSource(ClockSource source) { TestClock = source; }

void SetMonotonicSource(MonotonicSource source) {
  TestMonotonic = source;
  ClockStarted = false;
}
