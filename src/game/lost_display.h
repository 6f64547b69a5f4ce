// A fault that the loss of the X server causes inside a library ends the
// game as the lost display does: code 0, nothing printed. Any other fault
// stays the fault it is.
#pragma once

// Called once, when SDL has started video (and set up what it does on a
// fault of its own, which the watch hands any other fault to) and before
// it makes the window.
void WatchForLostDisplay();
