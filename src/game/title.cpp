/*
 * Draws and flips title frames back to back; each ends by polling the left button, and a matched
 * release ends the loop.
 */
#include "game/title.h"

#include "game/display.h"
#include "game/frame.h"
#include "gfx/font.h"

int32_t TitleFrame() {
  TimingStep();
  DrawBackground();
  DrawText("ZORVANTIKE 32KB", 150, 110, 26, 26, 1.0f, 1.0f, 1.0f, 1.0f);
  DrawText("INTRO LATER...PRESS LEFT MOUSE", 100, 400, 16, 16, 1.0f, 1.0f, 1.0f, 1.0f);
  FlipDisplay();
  return PollMouseUp(SDL_BUTTON_LEFT);
}

void RunTitleScreen() {
  while (TitleFrame() != PollMatched) {
  }
}
