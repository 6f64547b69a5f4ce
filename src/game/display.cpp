// The desktop's window, an X window through SDL 1.2, and the ways the
// process ends; the browser's are in web/display_web.cpp.
#include "game/display.h"

#include <SDL.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "game/lost_display.h"
#include "sound/sound_service.h"

namespace {

FrameShownHook FrameShown;

// SDL turns these into quit events, which no screen of the game looks at;
// give them back their usual meaning so Ctrl-C and kill still end the game.
void RestoreTerminationSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

// Drivers that draw nowhere a player can see: without an X server, SDL may
// still open an OpenGL "window" on one of these and the game would run blind.
bool VideoHasAScreen() {
  const char *const headless[] = {"offscreen", "dummy"};
  char name[64] = "";
  if (!SDL_VideoDriverName(name, sizeof name)) return false;
  for (const char *driver : headless) {
    if (std::strcmp(name, driver) == 0) return false;
  }
  return true;
}

// Xlib's own handlers print, then exit with 1, when the X server goes away
// or refuses a request (GLX refuses the context under indirect rendering, as
// over ssh -X). Either way there is no window to play in: leave as the
// display exit does, but without exit()'s destructors, which would run
// under the audio thread and the renderer's threads. No Xlib call may be
// made from here, so SDL is left as it is.
[[noreturn]] void LeaveWithoutX() {
  CloseSoundService();
  _exit(0);
}
int OnXConnectionLost(Display *) { LeaveWithoutX(); }
int OnXError(Display *, XErrorEvent *) { LeaveWithoutX(); }

// Set before SDL opens the display: SDL's X drivers keep the handler they
// find and call it for every error they do not expect themselves. A write
// to the socket of a server that has gone (a frame's image, a flush) would
// raise SIGPIPE and end the process by the signal before Xlib had read the
// end of the connection; ignored, the write fails with EPIPE and Xlib
// reports the lost connection to its handler all the same.
void CatchXFailures() {
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(OnXConnectionLost);
  XSetErrorHandler(OnXError);
}

// The game's window is an X window, and its failures are caught through
// Xlib. Left to choose, SDL goes on to its other drivers when there is no X
// display: the classic SDL 1.2's text-mode driver starts curses, which ends
// the process with code 1 and a message of its own when the terminal type
// is missing or unknown, and SDL 2's Wayland back-end complains about the
// session's runtime folder. A driver named in SDL_VIDEODRIVER still wins:
// only SDL reads the variable.
void PreferTheXDriver() { setenv("SDL_VIDEODRIVER", "x11", 0); }

}  // namespace

void OpenDisplay(int32_t width, int32_t height, int32_t depth, const char *caption) {
  CatchXFailures();
  PreferTheXDriver();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) DisplayExit();
  WatchForLostDisplay();
  RestoreTerminationSignals();
  if (!VideoHasAScreen()) NoWindowExit();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Without a window there is nothing to play on: leave as if video failed.
  if (!SDL_SetVideoMode(width, height, depth, SDL_OPENGL)) NoWindowExit();
  SDL_WM_SetCaption(caption, nullptr);
  SDL_EnableKeyRepeat(KeyRepeatDelay, KeyRepeatInterval);
}

int32_t FlipDisplay() {
  SDL_GL_SwapBuffers();
  if (FrameShown) FrameShown();
  return 0;
}

void SetFrameShownHook(FrameShownHook hook) { FrameShown = hook; }

void QuitExit() {
  SDL_Quit();
  CloseSoundService();
  std::exit(0);
}

void DisplayExit() {
  CloseSoundService();
  std::exit(0);
}

void NoWindowExit() {
  CloseSoundService();
  SDL_Quit();
  std::exit(0);
}
