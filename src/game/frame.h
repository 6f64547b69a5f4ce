// The frame skeleton every screen shares: timing, background, event tests.
#pragma once

#include <SDL.h>
#include <cstdint>

// First thing of every frame: sets FrameFactor from the time since the last one.
void TimingStep();
// Screen set-up, clear, plotter reset and the background every screen shows.
void DrawBackground();

// The next event of the queue into EventRecord; false when it was empty and
// the record holds the last event taken, by whichever poll took it.
bool TakeEvent();

// Each test takes at most one event from the queue into EventRecord, and then
// looks at EventRecord whether or not a new event came. Both say PollMatched
// when it is the event tested for; callers compare with PollMatched alone,
// since the value for "not that event" differs between the two tests.
constexpr int32_t PollMatched = 1;
int32_t PollKeyDown(SDLKey key);       // a key-down of key; else -1
int32_t PollMouseUp(int32_t button);   // a release of button; else 0
