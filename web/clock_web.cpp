// The millisecond clock and sleep in the browser: the page's clock, and a
// sleep that gives the browser its turn (a timer) instead of spinning on
// the clock, which would hold the page's one thread.
#include "base/clock.h"

#include <emscripten.h>

namespace {

ClockSource TestClock;
bool ClockStarted;
double ClockBase;  // ms: the start of the second of the first reading

}  // namespace

int32_t ReadClock() {
  if (TestClock) return TestClock();
  const double now = emscripten_get_now();
  if (!ClockStarted) {
    ClockStarted = true;
    ClockBase = static_cast<double>(static_cast<int64_t>(now / 1000)) * 1000;
  }
  return static_cast<int32_t>(static_cast<int64_t>(now - ClockBase));
}

void SleepMilliseconds(int32_t ms) {
  if (ms <= 0 || TestClock) return;
  emscripten_sleep(static_cast<unsigned>(ms));
}

void SetClockSource(ClockSource source) { TestClock = source; }
