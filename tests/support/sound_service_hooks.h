// What the tests see inside the sound service, beyond the game's calls
// (sound/sound_service.h). The service defines them; the game uses neither.
#pragma once

#include <cstdint>

#include "sound/sound_service.h"

// The channels playing a sound now (0 while the service is closed).
int32_t BusySoundChannels();
// A watcher told of every StartSound, open or closed, before it plays
// anything; nullptr for none.
using SoundStartWatcher = void (*)(int32_t number, int32_t flags);
void WatchSoundStarts(SoundStartWatcher watcher);
