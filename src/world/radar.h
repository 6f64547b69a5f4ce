// The radar: every enemy and shot as a dot at a fraction of its distance
// from the ship, drawn inside the turned view of the world pass.
#pragma once

void DrawEnemyRadar();
void DrawShotRadar();
