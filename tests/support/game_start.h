// The real game started as a child on a virtual X server, and its window
// found, for tests that play it from outside with xdotool and screenshots.
#pragma once

#include <string>
#include <vector>

#include "process.h"
#include "virtual_display.h"
#include "x_window.h"

struct StartedGame {
  ChildProcess process;
  XWindowId window = 0;  // 0 when no window came
  std::string error;     // what was seen when no window came
  int starts = 0;        // 2 when the first start ended before its window
};

// Starts `binary` with DISPLAY set to the display and each "NAME=value" of
// extraEnv, and waits up to timeoutMs for its window ("Zorvantike" in the
// name). A game that ends before its window shows is started once more,
// with a line on stdout that says how the first start ended: SDL opens the
// display more than once while it starts, and a server may refuse one of
// those connections, after which the game leaves silently with code 0 as
// it does without a display. False with game.error saying how each start
// ended (exit code or signal, and its stderr) or that the window did not
// come in time.
bool StartGameWithWindow(StartedGame &game, const std::string &binary, const VirtualDisplay &display,
                         const std::vector<std::string> &extraEnv = {}, int timeoutMs = 20000);

// How a child ended, or that it still runs, and what it wrote on stderr:
// "exit code 0, nothing on stderr", "signal 11, stderr: ...".
std::string DescribeEnd(ChildProcess &child);
