// ZORVANTIKE 32KB. The process never returns from here: it ends through the
// quit exit (Escape in play) or one of the display exits (no video, no
// window, the X server lost or refusing), always with 0.
#include "game/levels.h"
#include "game/startup.h"
#include "game/title.h"

int main() {
  StartUp();
  for (;;) {
    RunTitleScreen();
    RunGame();
  }
}
