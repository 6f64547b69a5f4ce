// The window and the ways the process ends, each with code 0.
#pragma once

#include <cstdint>

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int32_t ScreenDepth = 32;
inline constexpr char WindowCaption[] = ".:Zorvantike32k:. .:Kw^Bel:.  .:ux:.";
constexpr int32_t KeyRepeatDelay = 200;    // ms before a held key repeats
constexpr int32_t KeyRepeatInterval = 2;   // ms between repeats

// Starts SDL video and opens the OpenGL window; takes the display exit when
// either cannot be done.
void OpenDisplay(int32_t width, int32_t height, int32_t depth, const char *caption);
int32_t FlipDisplay();

// Tests step the screens' loops through this: it runs at the end of every
// FlipDisplay, when a frame has drawn everything. The game sets none.
using FrameShownHook = void (*)();
void SetFrameShownHook(FrameShownHook hook);  // nullptr: none

// Escape during play, after the level's lists are cleared.
[[noreturn]] void QuitExit();
// No video: the sound service is closed, SDL is left as it is.
[[noreturn]] void DisplayExit();
// Video started but gives no window to play in: the display exit with
// SDL_Quit after the sound service, which gives back what the driver took
// (a text-mode driver sets the terminal up in SDL_Init).
[[noreturn]] void NoWindowExit();
