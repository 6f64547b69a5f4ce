// The millisecond clock and sleep the frame loop runs on.
#pragma once

#include <cstdint>
#include <ctime>

// Whole milliseconds, counted from the start of the second in which the
// clock was first read; never runs backwards.
int32_t ReadClock();
void SleepMilliseconds(int32_t ms);

// Tests replace the clock with a source of their own; the game never does.
// While one is set, SleepMilliseconds returns at once: the test's time
// moves only when the test moves it.
using ClockSource = int32_t (*)();
void SetClockSource(ClockSource source);  // nullptr restores the real clock

// Or they feed the monotonic time the real clock counts from. Setting a
// source (nullptr: the system's) starts the clock afresh: its next reading
// sets the origin again.
using MonotonicSource = timespec (*)();
void SetMonotonicSource(MonotonicSource source);
