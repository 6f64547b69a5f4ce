// An OpenGL window opened the way the game opens its own, on a virtual X
// server of its own, for tests that draw through the real drawing layer.
#pragma once

#include <memory>
#include <string>

#include "screenshot.h"
#include "virtual_display.h"

struct GameWindow {
  std::unique_ptr<VirtualDisplay> display;
  std::string error;  // why the window could not be opened; empty when it is
};

// Xvfb, DISPLAY for this process, SDL video on x11, the game's attributes
// (5/5/5 colour, 16-bit depth, double buffer), VXInit and an 800 x 600
// SDL_OPENGL mode. False with window.error set when any step fails.
bool OpenGameWindow(GameWindow &window);
// SDL_Quit (off the server before it goes), then the server.
void CloseGameWindow(GameWindow &window);

// The game's own start-up (OpenDisplay, StartUp) ends the process with
// code 0 when it gets no window, which a test runner counts as a pass.
// From the first call until the second, such an end is a failure instead:
// code 1 and a line on stderr that names `what` and the display.
void FailIfTheProcessEndsDuring(const char *what);
void ProcessMayEndAgain();

// The back buffer of the current GL context, top row first, read before the
// swap (after it the back buffer is undefined). GL's entry points come
// through SDL, so only the drawing layer links the GL library.
Image ReadBackBuffer(int32_t width = 800, int32_t height = 600);
