// The ship: its characteristics, the play events and the flight step.
#pragma once

#include <cstdint>

struct ShipCharacteristics {
  float acceleration;  // change of speed per 1/60 s
  float reloadFrames;  // 1/60 s between shots
  float maxSpeed;      // units per 1/60 s
  float turnRate;      // degrees per 1/60 s
};
constexpr int32_t UpgradeLevelCount = 5;
extern const ShipCharacteristics UpgradeLevels[UpgradeLevelCount];

// At each level start, before the upgrade screen: the level-start speed
// and no key held.
void StartShipForLevel();
// When the upgrade screen closes: the fire timer from 0, and the
// characteristics derived.
void ReadyShipForPlay();
// From the five upgrade levels.
void DeriveShipCharacteristics();
// Handles at most one of the play events a frame; events taken before it
// that mean nothing in play are dropped.
void ReadPlayEvents();
// Turning, thrust, firing, heading wrap, fire timer, speed limit, drag.
void FlyShip();
