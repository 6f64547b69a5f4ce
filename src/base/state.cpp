/*
 * Gives the shared globals their storage; the list pointers stay null until StartUp creates the
 * lists, so nothing may walk them before that.
 */
#include "base/state.h"

float FrameFactor;
int32_t LastFrameTime;
SDL_Event EventRecord;

int32_t Score;
int32_t EnemyCount;
int32_t Level;
int32_t LevelOutcome;
int32_t Credits;

float ShipAngle;
float ShipSpeed;
int32_t AccelerationLevel, ReloadLevel, WeaponLevel, MaxSpeedLevel, TurnRateLevel;
float Acceleration, ReloadFrames, MaxSpeed, TurnRate;
int32_t WeaponPattern;
// Counts up in 1/60 s; FlyShip fires only once it exceeds ReloadFrames, then sets it to 0.
float FireTimer;
int32_t LeftHeld, RightHeld, UpHeld, DownHeld, SpaceHeld;

int32_t UpgradeDone;
int32_t UpgradeInputDelay;

int32_t ShipTexture, ShotTexture, DebrisTextureA, DebrisTextureB;
int32_t FontLetters[FontLetterCount];
int32_t EnemyTextures[EnemyTextureCount];

int32_t LevelTable[LevelTableRows][LevelTableColumns];

EntityList *StarList, *EnemyList, *ShotList, *SparkList, *DebrisList;
