// The window and the ways the process ends, in the browser: the window is
// the page's canvas, and the frame is shown when the program hands control
// back to the browser at the swap.
#include <SDL.h>

#include <cstdlib>

#include "game/display.h"
#include "gfx/vexlin.h"
#include "sound/sound_service.h"
#include "web/sdl_web.h"

namespace {

FrameShownHook FrameShown;

// The end of the game in the page: no sound, no more listening, the last
// frame left on the canvas.
[[noreturn]] void LeavePage() {
  CloseSoundService();
  SDL_Quit();
  std::exit(0);
}

}  // namespace

void OpenDisplay(int32_t width, int32_t height, int32_t depth, const char *caption) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) DisplayExit();
  // A page without WebGL has nothing to play on.
  if (!SDL_SetVideoMode(width, height, depth, SDL_OPENGL)) NoWindowExit();
  SDL_WM_SetCaption(caption, nullptr);
  SDL_EnableKeyRepeat(KeyRepeatDelay, KeyRepeatInterval);
}

// The drawing layer batches its draws: all of them go out before the swap.
// A context lost meanwhile and given back holds none of what the drawing
// layer made: it makes it again for the next frame.
int32_t FlipDisplay() {
  VXFlush();
  SDL_GL_SwapBuffers();
  if (WebContextRenewed()) VXRenew();
  if (FrameShown) FrameShown();
  return 0;
}

void SetFrameShownHook(FrameShownHook hook) { FrameShown = hook; }

void QuitExit() { LeavePage(); }
void DisplayExit() { LeavePage(); }
void NoWindowExit() { LeavePage(); }
