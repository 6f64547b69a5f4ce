// A virtual X server (Xvfb) for tests that open real windows.
//
//   VirtualDisplay display;
//   ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
//   setenv("DISPLAY", display.name.c_str(), 1);   // for windows of this process
//   RunProcess({...}, {DisplayVariable(display)}); // for child processes
//   ...close every window of this process on it (SDL_Quit) first, then
//   StopVirtualDisplay(display);                   // or let it go out of scope
#pragma once

#include <string>
#include <vector>

#include "process.h"

struct VirtualDisplay {
  int number = -1;          // N of ":N"; -1 while not running
  std::string name;         // ":N"
  std::string error;        // why StartVirtualDisplay failed
  ChildProcess server;      // the Xvfb process, stopped by its PID only
  std::vector<std::string> serverOptions;  // more Xvfb options, e.g. {"-extension", "GLX"}

  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay &) = delete;
  VirtualDisplay &operator=(const VirtualDisplay &) = delete;
  ~VirtualDisplay();
};

// True when an Xvfb program is on PATH.
bool XvfbInstalled();
// Starts `Xvfb -displayfd ... -screen 0 WxHx24 -nolisten tcp -noreset`: the
// server itself takes the lowest free display number (its lock files make
// this safe when several tests start servers at once), tells it through a
// pipe and is then ready for clients; the socket /tmp/.X11-unix/XN is
// checked too. False with display.error set (Xvfb missing, did not start,
// no answer within timeoutMs). Does nothing and returns true when running.
bool StartVirtualDisplay(VirtualDisplay &display, int width = 1024, int height = 768,
                         int timeoutMs = 15000);
// Ends the server (SIGTERM, SIGKILL after 5 s) and reaps it. Windows still
// open on it lose their connection, which ends most X clients.
void StopVirtualDisplay(VirtualDisplay &display);
// "DISPLAY=:N", for the extra environment of a child.
std::string DisplayVariable(const VirtualDisplay &display);
