// The reference for the start-up benchmark: the least an SDL 1.2 OpenGL
// program does to show a frame. The game's five attributes and mode, one
// quad in the game's background gradient, one swap; then it idles (or, with
// the argument "frames", draws that frame again and again) until killed.
#include <GL/gl.h>
#include <SDL.h>

#include <cstring>

#include "bare_frame.h"

int main(int argc, char **argv) {
  const bool keepDrawing = argc > 1 && std::strcmp(argv[1], "frames") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_SetVideoMode(800, 600, 32, SDL_OPENGL) == nullptr) return 1;
  SDL_WM_SetCaption("bare gl window", nullptr);
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, 800.0, 600.0, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  DrawBareFrame();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (keepDrawing)
      DrawBareFrame();
    else
      SDL_Delay(10);
  }
}
