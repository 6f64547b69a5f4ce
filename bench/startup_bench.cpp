// Exec to first frame on screen: the game against a bare SDL 1.2 OpenGL
// window (bare_gl_window, same attributes, one gradient quad, one swap),
// run in turn on one virtual X server. Run by hand:
//   build/bench/startup_bench [pairs]
//
// Both are watched by the same detector, from this process through Xlib:
// the time the 800 x 600 window is first mapped, and the time the top rows
// of the screen first show the background's top colour, which the game's
// title and the bare window's gradient share. Each program runs once
// untimed first, so Mesa's shader cache and the page cache are warm for
// both. The pairs alternate their order; the ratio is taken pair by pair.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  bool shown = false;
  double windowMs = 0;  // exec to the window mapped
  double frameMs = 0;   // exec to the first frame on screen
};

int IgnoreXErrors(Display *, XErrorEvent *) { return 0; }

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The 800 x 600 window once it is mapped, else 0.
Window MappedWindow(Display *x) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.width == 800 &&
        a.height == 600)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// (0.4, 0.1, 0.2) at the top of the gradient, within 8-bit rounding.
// Read from the window itself: a GL window may have a visual of its own,
// whose pixels the root window's image does not hold.
bool TopColourShown(Display *x, Window window) {
  const int probes[][2] = {{4, 4}, {795, 4}, {4, 15}};
  for (const auto &p : probes) {
    XImage *image = XGetImage(x, window, p[0], p[1], 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const int r = static_cast<int>((pixel >> 16) & 255), g = static_cast<int>((pixel >> 8) & 255),
              b = static_cast<int>(pixel & 255);
    if (std::abs(r - 102) > 3 || std::abs(g - 26) > 3 || std::abs(b - 51) > 3) return false;
  }
  return true;
}

Run TimeOne(Display *x, const VirtualDisplay &server, const std::string &program) {
  Run run;
  const Clock::time_point start = Clock::now();
  ChildProcess child = StartProcess({program}, {DisplayVariable(server), "SDL_AUDIODRIVER=dummy"});
  if (child.pid <= 0) return run;
  Window window = 0;
  while (Since(start) < 20000 && ProcessRunning(child)) {
    if (!window && (window = MappedWindow(x)) != 0) run.windowMs = Since(start);
    if (window && TopColourShown(x, window)) {
      run.frameMs = Since(start);
      run.shown = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  KillProcess(child, SIGKILL);
  // Let the server take the window down before the next run looks.
  while (MappedWindow(x)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  VirtualDisplay server;
  if (!StartVirtualDisplay(server)) {
    std::fprintf(stderr, "no virtual display: %s\n", server.error.c_str());
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  Display *x = XOpenDisplay(server.name.c_str());
  if (!x) {
    std::fprintf(stderr, "cannot open %s\n", server.name.c_str());
    return 1;
  }
  const std::string game = ZORVANTIKE_BINARY, bare = BARE_GL_WINDOW;
  for (const std::string &program : {bare, game}) {
    const Run warm = TimeOne(x, server, program);
    std::printf("warm-up %s: %s, window %.1f ms, frame %.1f ms\n", program.c_str(),
                warm.shown ? "shown" : "never shown", warm.windowMs, warm.frameMs);
  }

  std::vector<double> gameFrame, bareFrame, gameAfterWindow, bareAfterWindow, ratios;
  for (int pair = 0; pair < pairs; pair++) {
    Run g, b;
    if (pair % 2 == 0) {
      g = TimeOne(x, server, game);
      b = TimeOne(x, server, bare);
    } else {
      b = TimeOne(x, server, bare);
      g = TimeOne(x, server, game);
    }
    if (!g.shown || !b.shown) {
      std::printf("pair %d: %s never showed its first frame\n", pair + 1, g.shown ? "bare" : "game");
      continue;
    }
    std::printf("pair %2d: game %6.1f ms (window %6.1f)  bare %6.1f ms (window %6.1f)  ratio %.3f\n",
                pair + 1, g.frameMs, g.windowMs, b.frameMs, b.windowMs, g.frameMs / b.frameMs);
    gameFrame.push_back(g.frameMs);
    bareFrame.push_back(b.frameMs);
    gameAfterWindow.push_back(g.frameMs - g.windowMs);
    bareAfterWindow.push_back(b.frameMs - b.windowMs);
    ratios.push_back(g.frameMs / b.frameMs);
  }
  std::printf("medians of %zu pairs: exec to first frame game %.1f ms, bare %.1f ms; "
              "window to first frame game %.1f ms, bare %.1f ms\n",
              ratios.size(), Median(gameFrame), Median(bareFrame), Median(gameAfterWindow),
              Median(bareAfterWindow));
  std::printf("median ratio game / bare: %.3f\n", Median(ratios));
  XCloseDisplay(x);
  return ratios.empty() ? 1 : 0;
}
