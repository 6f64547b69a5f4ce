// A library that the fault tests load into the real game (LD_PRELOAD), so
// that the game itself has no way to fault on purpose. Its SDL_SetVideoMode
// sets the mode as SDL does, then:
//   ZV_FAULT_KILL_SERVER=PID  kills that X server and waits until the
//                             window's connection has seen it go;
//   ZV_FAULT=write|raise|abort  faults: a write through a null pointer, a
//                             SIGSEGV sent to itself, abort().
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int HangUpWaitMs = 5000;

void WaitUntilTheServerHasGone() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1) return;
  pollfd connection{ConnectionNumber(info.info.x11.display), POLLRDHUP, 0};
  poll(&connection, 1, HangUpWaitMs);
}

void Fault(const char *how) {
  if (std::strcmp(how, "write") == 0) {
    // Both volatile: the pointer is not known to be null, and the store is made.
    volatile int *volatile nowhere = nullptr;
    *nowhere = 1;
  } else if (std::strcmp(how, "raise") == 0) {
    raise(SIGSEGV);
  } else if (std::strcmp(how, "abort") == 0) {
    std::abort();
  }
}

}  // namespace

extern "C" SDL_Surface *SDL_SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags) {
  using SetVideoMode = SDL_Surface *(*)(int, int, int, Uint32);
  const auto real = reinterpret_cast<SetVideoMode>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
  SDL_Surface *screen = real(width, height, bitsPerPixel, flags);
  if (const char *server = std::getenv("ZV_FAULT_KILL_SERVER")) {
    kill(static_cast<pid_t>(std::atol(server)), SIGKILL);
    WaitUntilTheServerHasGone();
  }
  if (const char *how = std::getenv("ZV_FAULT")) Fault(how);
  return screen;
}
