#include "game/flight.h"

#include <SDL.h>

#include <algorithm>

#include "base/state.h"
#include "game/frame.h"
#include "game/outcome.h"
#include "sound/sound_ids.h"
#include "sound/sound_service.h"
#include "world/shots.h"

const ShipCharacteristics UpgradeLevels[UpgradeLevelCount] = {
    {0.1f, 17.0f, 1.6f, 0.8f},
    {0.2f, 15.0f, 2.0f, 1.1f},
    {0.3f, 13.0f, 2.5f, 1.4f},
    {0.4f, 11.0f, 3.0f, 1.7f},
    {0.5f, 9.0f, 3.5f, 2.0f},
};

namespace {

constexpr float LevelStartSpeed = 0.1f;
constexpr float DragThreshold = 0.05f;  // below this the ship keeps drifting
constexpr float Drag = 0.04f;           // per 1/60 s

// The flags the keys set; a key names one by its place here.
int32_t *const PlayFlags[] = {&LeftHeld, &RightHeld, &UpHeld, &DownHeld, &SpaceHeld, &LevelOutcome};
enum PlayFlag : uint8_t { Left, Right, Up, Down, Space, Outcome };

// Six bytes an entry (on the desktop): no pointer in each, which would also need a
// relocation at load.
struct PlayKey {
  decltype(SDL_Event::type) type;
  Uint16 key;  // every SDLKey is under 2^16
  PlayFlag flag;
  uint8_t value;
};

// The eleven events play reacts to; Escape's key-down ends the level.
const PlayKey PlayKeys[] = {
    {SDL_KEYDOWN, SDLK_LEFT, Left, 1},   {SDL_KEYDOWN, SDLK_RIGHT, Right, 1},
    {SDL_KEYDOWN, SDLK_UP, Up, 1},       {SDL_KEYDOWN, SDLK_DOWN, Down, 1},
    {SDL_KEYDOWN, SDLK_ESCAPE, Outcome, LevelQuit},
    {SDL_KEYDOWN, SDLK_SPACE, Space, 1}, {SDL_KEYUP, SDLK_LEFT, Left, 0},
    {SDL_KEYUP, SDLK_RIGHT, Right, 0},   {SDL_KEYUP, SDLK_UP, Up, 0},
    {SDL_KEYUP, SDLK_DOWN, Down, 0},     {SDL_KEYUP, SDLK_SPACE, Space, 0},
};

const ShipCharacteristics &LevelRow(int32_t level) {
  return UpgradeLevels[std::clamp(level, 0, UpgradeLevelCount - 1)];
}

bool HandlePlayEvent() {
  for (const PlayKey &entry : PlayKeys) {
    if (EventRecord.type == entry.type && EventRecord.key.keysym.sym == entry.key) {
      *PlayFlags[entry.flag] = entry.value;
      return true;
    }
  }
  return false;
}

}  // namespace

void StartShipForLevel() {
  ShipSpeed = LevelStartSpeed;
  LeftHeld = RightHeld = UpHeld = DownHeld = SpaceHeld = 0;
}

void ReadyShipForPlay() {
  FireTimer = 0.0f;
  DeriveShipCharacteristics();
}

void DeriveShipCharacteristics() {
  WeaponPattern = WeaponLevel;
  ReloadFrames = LevelRow(ReloadLevel).reloadFrames;
  Acceleration = LevelRow(AccelerationLevel).acceleration;
  MaxSpeed = LevelRow(MaxSpeedLevel).maxSpeed;
  TurnRate = LevelRow(TurnRateLevel).turnRate;
}

void ReadPlayEvents() {
  while (TakeEvent()) {
    if (HandlePlayEvent()) return;
  }
}

void FlyShip() {
  if (LeftHeld == 1) ShipAngle += TurnRate * FrameFactor;
  if (RightHeld == 1) ShipAngle -= TurnRate * FrameFactor;
  if (UpHeld == 1) ShipSpeed += Acceleration * FrameFactor;
  if (DownHeld == 1) ShipSpeed -= Acceleration * FrameFactor;
  if (SpaceHeld == 1 && FireTimer > ReloadFrames) {
    FireTimer = 0.0f;
    FireWeapon(WeaponPattern);
    StartSound(FireSound, 0);
  }
  // One correction each way a frame; a stall can leave the heading outside
  // 0..360 for a while, which only its sine and cosine ever see.
  if (ShipAngle < 0.0f) ShipAngle += 360.0f;
  if (ShipAngle > 360.0f) ShipAngle -= 360.0f;
  FireTimer += FrameFactor;
  if (ShipSpeed > MaxSpeed) ShipSpeed = MaxSpeed;
  if (ShipSpeed < -MaxSpeed) ShipSpeed = -MaxSpeed;
  // The second test sees what the first left, so a big step can overshoot.
  if (ShipSpeed > DragThreshold) ShipSpeed -= Drag * FrameFactor;
  if (ShipSpeed < -DragThreshold) ShipSpeed += Drag * FrameFactor;
}
