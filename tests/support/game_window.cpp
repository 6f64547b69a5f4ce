/*
 * Puts a GL window on a private X server and copies its back buffer into a top-down Image. Opening
 * runs in a fixed order, since SDL reads the environment when its video starts and takes the GL
 * attributes when the mode is set. A failed step leaves the display held in the window, so closing
 * also suits a half-opened one.
 */
#include "game_window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gfx/vexlin.h"

bool OpenGameWindow(GameWindow &window) {
  window.display = std::make_unique<VirtualDisplay>();
  if (!StartVirtualDisplay(*window.display)) {
    window.error = "virtual display: " + window.display->error;
    return false;
  }
  setenv("DISPLAY", window.display->name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    window.error = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  VXInit(800, 600);
  if (SDL_SetVideoMode(800, 600, 32, SDL_OPENGL) == nullptr) {
    window.error = std::string("SDL_SetVideoMode: ") + SDL_GetError();
    return false;
  }
  return true;
}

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
  // Without the full set of entry points the result is an image of the requested size that was not
  // read from GL.
  if (!finish || !readBuffer || !pixelStore || !readPixels) return image;
  finish();
  readBuffer(GL_BACK);
  // GL pads rows to 4 bytes by default: a 5-pixel row of 15 bytes would take 16 and overrun the
  // tightly sized vector.
  pixelStore(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(static_cast<size_t>(3 * width * height));
  readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = 3 * static_cast<size_t>(width);
  // GL's first row is the bottom one, so with height 600 the image's row 0 comes from row 599.
  for (int32_t y = 0; y < height; ++y) {
    std::copy_n(&bottomUp[row * static_cast<size_t>(height - 1 - y)], row, &image.rgb[row * static_cast<size_t>(y)]);
  }
  return image;
}
