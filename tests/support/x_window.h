// Driving windows of an X display from a test with xdotool (and xwininfo):
// find a window by its name, send keys and mouse clicks, read its title.
// Every call runs the tool with DISPLAY=display and returns false (0, "")
// when the tool fails or is missing. The events come as real X input, so a
// program sees them through its usual event queue.
#pragma once

#include <string>

using XWindowId = unsigned long;  // an X window id; 0 for none

struct WindowGeometry {
  int x = 0, y = 0;          // upper-left corner on the root window
  int width = 0, height = 0;
};

// Waits up to timeoutMs for a window whose name matches namePattern (a
// regular expression, as `xdotool search --name` takes it); the first one
// listed, or 0.
XWindowId FindWindow(const std::string &display, const std::string &namePattern,
                     int timeoutMs = 10000);
// `xdotool key --window WID key` and keydown / keyup, with xdotool's key
// names: "Return", "space", "Escape", "Left", "a", ...
bool SendKey(const std::string &display, XWindowId window, const std::string &key);
bool SendKeyDown(const std::string &display, XWindowId window, const std::string &key);
bool SendKeyUp(const std::string &display, XWindowId window, const std::string &key);
// The pointer to (x, y) inside the window, then the button (1 left,
// 2 middle, 3 right) clicked, pressed or released there.
bool MoveMouse(const std::string &display, XWindowId window, int x, int y);
bool ClickMouse(const std::string &display, XWindowId window, int x, int y, int button = 1);
bool MouseDown(const std::string &display, XWindowId window, int x, int y, int button = 1);
bool MouseUp(const std::string &display, XWindowId window, int x, int y, int button = 1);
// The window's name (its title), "" when it cannot be read.
std::string WindowTitle(const std::string &display, XWindowId window);
// Position on the root window and size, from xwininfo.
bool GetWindowGeometry(const std::string &display, XWindowId window, WindowGeometry &geometry);
// What the last call that failed saw: the command, its exit code or signal
// and its stderr, or the search that found no window. For failure messages.
std::string LastXToolFailure();
