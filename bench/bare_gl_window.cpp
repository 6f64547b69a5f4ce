// The reference for the start-up benchmark: the least an SDL 1.2 OpenGL
// program does to show a frame. The game's five attributes and mode, one
// quad in the game's background gradient, one swap; then it idles (or, with
// the argument "frames", draws that frame again and again) until killed.
#include <GL/gl.h>
#include <SDL.h>

#include <cstring>

namespace {

void DrawGradient() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBegin(GL_QUADS);
  glColor4f(0.4f, 0.1f, 0.2f, 1.0f);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(800.0f, 0.0f);
  glColor4f(0.1f, 0.05f, 0.05f, 1.0f);
  glVertex2f(800.0f, 600.0f);
  glVertex2f(0.0f, 600.0f);
  glEnd();
  SDL_GL_SwapBuffers();
}

}  // namespace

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
  DrawGradient();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (keepDrawing)
      DrawGradient();
    else
      SDL_Delay(10);
  }
}
