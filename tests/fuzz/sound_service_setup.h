// The sound service opened once per fuzz process on SDL's dummy audio
// driver (no sound card needed), and closed again before the process ends
// so that the audio thread is gone when the libraries' destructors run;
// with the tests' view of its channels.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "sound/sound_service.h"
#include "tests/support/sound_service_hooks.h"

inline void OpenDummySoundService() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (OpenSoundService() != 1) {
    std::fprintf(stderr, "the sound service does not open on the dummy driver: %s\n", SDL_GetError());
    std::abort();
  }
  std::atexit([] {
    CloseSoundService();
    SDL_Quit();
  });
}
