// One frame of play, and the status bar it shares with the upgrade screen.
#pragma once

// The view: world point (0, 0) lies on this screen point, where the ship is drawn.
constexpr float ViewCentreX = 400.0f;
constexpr float ViewCentreY = 350.0f;

void PlayFrame();
void DrawStatusBar();
// Plotter at the view centre, turned by ShipAngle.
void SetWorldView();
