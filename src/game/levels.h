// Level flow: a new game, its levels and their spawn table.
#pragma once

#include <cstdint>
#include <iterator>

#include "base/state.h"
#include "game/outcome.h"
#include "world/enemies.h"

constexpr int32_t SpawnGroups = 5;
constexpr int32_t RewardColumn = 2 * SpawnGroups;
static_assert(RewardColumn < LevelTableColumns, "the reward has a column of LevelTable");

// Level n is row n - 1: the (type, count) of each of the five spawn groups,
// then the reward in credits. Start-up copies it into rows 1.. of LevelTable.
// clang-format off
inline constexpr int32_t LevelRows[][LevelTableColumns] = {
    {Orb, 1,         NoEnemy, 0,     NoEnemy, 0,  NoEnemy, 0, NoEnemy, 0, 25000},
    {LargeRock, 4,   NoEnemy, 0,     NoEnemy, 0,  NoEnemy, 0, NoEnemy, 0, 1000},
    {Orb, 40,        NoEnemy, 0,     NoEnemy, 0,  NoEnemy, 0, NoEnemy, 0, 1000},
    {LargeRock, 5,   MediumRock, 5,  Orb, 15,     NoEnemy, 0, NoEnemy, 0, 5000},
    {LargeRock, 15,  MediumRock, 15, Orb, 25,     NoEnemy, 0, NoEnemy, 0, 5000},
};
// clang-format on
constexpr int32_t LevelCount = static_cast<int32_t>(std::size(LevelRows));
static_assert(LevelCount < LevelTableRows, "every level has a row of LevelTable");

// Rows 1..LevelCount of LevelTable from LevelRows, every other cell 0.
void FillLevelTable();

void NewGame();
// Level += 1, spawns its enemies and sets the ship up for the upgrade
// screen; false (and Level 0) once every level is done.
bool BeginLevel();
void RunUpgradeScreen();
void BeginPlay();
void RunPlay();
// Empties the lists; pays a cleared level's reward, or quits after Escape.
void EndLevel();

// From the title screen through the levels; back after the last one.
void RunGame();
