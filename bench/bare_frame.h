// The reference frame of the benchmarks: what the least SDL 1.2 OpenGL
// program draws, one gradient quad like the game's background, then a swap.
#pragma once

#include <GL/gl.h>
#include <SDL.h>

inline void DrawBareFrame() {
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
