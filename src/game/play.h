// One frame of play, and the status bar it shares with the upgrade screen.
#pragma once

// The view: world point (0, 0) lies on this screen point, where the ship is drawn.
constexpr float ViewCentreX = 400.0f;
constexpr float ViewCentreY = 350.0f;

void PlayFrame();
// Everything in the world moves, is hit-tested and drawn here, with the
// ship's motion as it stood at the end of the last frame.
void WorldPass();
void DrawStatusBar();
// Plotter at the view centre, turned by ShipAngle.
void SetWorldView();
