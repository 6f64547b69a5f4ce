// The frame skeleton every screen shares: timing, background, event tests.
#pragma once

#include <SDL.h>
#include <cstdint>

// First thing of every frame: sets FrameFactor from the time since the last one.
void TimingStep();
// Screen set-up, clear, plotter reset and the background every screen shows.
void DrawBackground();

// Each test takes at most one event from the queue into EventRecord, and then
// looks at EventRecord whether or not a new event came.
int32_t PollKeyDown(SDLKey key);       // 1 for a key-down of key, else -1
int32_t PollMouseUp(int32_t button);   // 1 for a release of button, else 0
