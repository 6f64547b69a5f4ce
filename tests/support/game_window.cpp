/*
 * Opens an SDL window with an OpenGL context on a private X server and reads back what was drawn
 * there. The server comes first, then the environment variables that lead SDL to it, then at most
 * two tries at the window. Separately, an exit handler turns an end of the process into a failure
 * for as long as a guard text is set.
 */
#include "game_window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/vexlin.h"

namespace {

constexpr int Attempts = 2;

// SDL video and the window on the running server; false with `why` set.
bool OpenWindowOnce(std::string &why) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    why = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  // SDL takes these attributes into account when it sets the video mode, so they have to come
  // before SDL_SetVideoMode.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  VXInit(800, 600);
  if (SDL_SetVideoMode(800, 600, 32, SDL_OPENGL) == nullptr) {
    why = std::string("SDL_SetVideoMode: ") + SDL_GetError();
    // Closes SDL's video side again, so that the next attempt begins with a fresh SDL_Init and a
    // new connection.
    SDL_Quit();
    return false;
  }
  return true;
}

}  // namespace

bool OpenGameWindow(GameWindow &window) {
  window.display = std::make_unique<VirtualDisplay>();
  if (!StartVirtualDisplay(*window.display)) {
    window.error = "virtual display: " + window.display->error;
    return false;
  }
  // Both variables must be set before SDL_Init, which reads them to choose the video driver and
  // the server.
  setenv("DISPLAY", window.display->name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // SDL opens the display more than once on its way to a window, and a
  // server may refuse one of those connections: once more, and say so.
  window.error.clear();
  for (int attempt = 1; attempt <= Attempts; attempt++) {
    std::string why;
    if (OpenWindowOnce(why)) return true;
    window.error += (window.error.empty() ? "" : "; then ") + why + " (display " + window.display->name + ")";
    if (attempt < Attempts) {
      std::printf("[ RETRY    ] no window (%s); opening it once more\n", why.c_str());
      std::fflush(stdout);
    }
  }
  return false;
}

namespace {

// Only the pointer is kept, so the text must live until the guard is lifted; a string literal
// does.
const char *Guarded;  // what may not end the process now, or nullptr

void FailAnEndDuringTheGuard() {
  if (Guarded == nullptr) return;
  const char *display = std::getenv("DISPLAY");
  std::fprintf(stderr, "%s ended the test process: the game found no display or no window on %s\n", Guarded,
               display != nullptr ? display : "(no DISPLAY)");
  std::fflush(stderr);
  // The process is already inside exit() here, where calling exit() again is undefined; _exit ends
  // it at once and replaces the exit code.
  _exit(1);
}

}  // namespace

void FailIfTheProcessEndsDuring(const char *what) {
  // The static registers the handler on the first call only. An exit handler cannot be taken back,
  // so lifting the guard just clears Guarded and the handler then returns early.
  static const bool registered = std::atexit(FailAnEndDuringTheGuard) == 0;
  (void)registered;
  Guarded = what;
}

void ProcessMayEndAgain() { Guarded = nullptr; }

void CloseGameWindow(GameWindow &window) {
  SDL_Quit();
  window.display.reset();
}

Image ReadBackBuffer(int32_t width, int32_t height) {
  using Finish = void (*)();
  using ReadBuffer = void (*)(GLenum);
  using PixelStore = void (*)(GLenum, GLint);
  using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
  const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  const auto readBuffer = reinterpret_cast<ReadBuffer>(SDL_GL_GetProcAddress("glReadBuffer"));
  const auto pixelStore = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
  const auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  Image image = MakeImage(width, height);
  // Without all four entry points the image goes back as MakeImage made it.
  if (!finish || !readBuffer || !pixelStore || !readPixels) return image;
  finish();
  readBuffer(GL_BACK);
  // Rows are packed without gaps. With GL's default alignment of 4, a width of 801 would give rows
  // of 2404 bytes instead of 2403 and overrun the buffer. The setting stays on the context
  // afterwards.
  pixelStore(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(static_cast<size_t>(3 * width * height));
  readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = 3 * static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    // GL delivers the bottom row first: at height 600, image row 0 comes from row 599 of the
    // buffer.
    std::copy_n(&bottomUp[row * static_cast<size_t>(height - 1 - y)], row, &image.rgb[row * static_cast<size_t>(y)]);
  }
  return image;
}
