// Level flow: a new game, the five levels and their spawn table.
#pragma once

#include <cstdint>

constexpr int32_t LastLevel = 5;
constexpr int32_t RewardColumn = 10;
constexpr int32_t SpawnGroups = 5;

// Rows 1..5 of LevelTable: five (type, count) groups and the reward.
void FillLevelTable();

void NewGame();
// Level += 1, spawns its enemies and sets the ship up for the upgrade
// screen; false (and Level 0) once all five levels are done.
bool BeginLevel();
void RunUpgradeScreen();
void BeginPlay();
void RunPlay();
// Empties the lists; pays a cleared level's reward, or quits after Escape.
void EndLevel();

// From the title screen through the levels; back after the last one.
void RunGame();
