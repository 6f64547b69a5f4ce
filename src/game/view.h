// What the play and upgrade screens both draw: the world seen through the
// view that turns with the ship, and the status bar over it.
#pragma once

// The view: world point (0, 0) lies on this screen point, where the ship is drawn.
constexpr float ViewCentreX = 400.0f;
constexpr float ViewCentreY = 350.0f;

// Everything in the world moves, is hit-tested and drawn here, with the
// ship's motion as it stood at the end of the last frame.
void WorldPass();
// Plotter at the view centre, turned by ShipAngle.
void SetWorldView();
// Score, enemy count and level across the top of the screen.
void DrawStatusBar();
