// The ship upgrade screen shown before every level. Only "GET READY" works.
#pragma once

// Before the first frame of each level's screen: not done yet.
void OpenUpgradeScreen();
// One frame; sets UpgradeDone on a Return key-down or a middle-button release.
void UpgradeFrame();
