// Enemy 3: a grey-blue fighter lying across, nose to the left, its two
// wings swept back towards the right and striped orange and yellow.
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry EnemyFighterPalette[] = {
    {'.', 0, 0, 0, 0},          // clear
    {'K', 20, 26, 38, 255},     // outline
    {'d', 70, 86, 110, 255},    // hull, shade
    {'g', 104, 122, 150, 255},  // hull
    {'l', 150, 168, 192, 255},  // hull, lit
    {'w', 196, 210, 228, 255},  // hull, highlight
    {'c', 190, 230, 255, 255},  // canopy glint
    {'b', 20, 40, 90, 255},     // canopy, shade
    {'B', 80, 150, 220, 255},   // canopy
    {'O', 240, 120, 24, 255},   // stripe, orange
    {'Y', 255, 214, 60, 255},   // stripe, yellow
    {'e', 120, 60, 30, 255},    // exhaust
    {'E', 255, 170, 60, 255},   // exhaust glow
};

constexpr PixelArt<32> EnemyFighterArt = {
    "................................",
    "................................",
    "................................",
    ".......................KKKKKK...",
    "......................KOYOOK....",
    ".....................KOYOOK.....",
    "....................KOYYOK......",
    "..................KKOYYOdK......",
    ".................KOOYYOdK.......",
    "................KOOYYOOK........",
    "..............KKOOYYOOdK........",
    ".............KlOOYYOOdK.........",
    "............KlOOYYOOdK..........",
    ".......KKKKKllllllllllKKKKKKK...",
    "....KKKlllllllwwwwwwwwwwwwwllK..",
    "..KKgggBBcBbgggggggggggggggggeE.",
    "..KKggbbbbbbgggggggggggggggggeE.",
    "....KKKddddddddddddddddddddddK..",
    ".......KKKKKddddddddddKKKKKKK...",
    "............KgOOYYOOdK..........",
    ".............KgOOYYOOdK.........",
    "..............KKOOYYOOdK........",
    "................KOOYYOOK........",
    ".................KOOYYOdK.......",
    "..................KKOYYOdK......",
    "....................KOYYOK......",
    ".....................KOYOOK.....",
    "......................KOYOOK....",
    ".......................KKKKKK...",
    "................................",
    "................................",
    "................................",
};
static_assert(ArtIsWellFormed<32>(EnemyFighterArt, EnemyFighterPalette));
