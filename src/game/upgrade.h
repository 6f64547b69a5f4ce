// The ship upgrade screen shown before every level. Only "GET READY" works.
#pragma once

// One frame; sets UpgradeDone on a Return key-down or a middle-button release.
void UpgradeFrame();
