// One frame of play: the world pass, the events and the flight, the
// end-of-level test, the ship and the status bar (game/view.h).
#pragma once

void PlayFrame();
// The end-of-level test of a play frame: cleared once no enemy is left.
void TestLevelCleared();
