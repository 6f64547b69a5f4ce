// The title screen.
#pragma once

#include <cstdint>

// One title frame; 1 when it took the release of the left mouse button.
int32_t TitleFrame();
// Title frames, with no pause, until the left button is released.
void RunTitleScreen();
