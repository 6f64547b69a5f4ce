// A fault that the loss of the X server causes inside a library ends the
// game as the lost display does: code 0, nothing printed. Any other fault
// stays the fault it is.
#pragma once

// Called once, before SDL opens the display.
void WatchForLostDisplay();
