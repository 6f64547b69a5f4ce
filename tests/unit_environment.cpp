// Linked into every unit-test program: SDL runs there without a screen or a
// sound card, on its dummy drivers (a test may still choose another).
#include <cstdlib>

namespace {

const bool DummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
