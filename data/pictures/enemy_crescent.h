// Enemy 4: a brown crescent-shaped hull wrapped around a dark blue-grey
// sphere, open to the right.
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry EnemyCrescentPalette[] = {
    {'.', 0, 0, 0, 0},          // clear
    {'K', 30, 18, 10, 255},     // outline
    {'a', 74, 44, 24, 255},     // hull, darkest
    {'b', 104, 64, 34, 255},
    {'c', 134, 86, 46, 255},
    {'d', 164, 110, 62, 255},
    {'e', 196, 140, 86, 255},   // hull, lit
    {'1', 26, 32, 44, 255},     // sphere, darkest
    {'2', 40, 50, 68, 255},
    {'3', 58, 70, 92, 255},
    {'4', 82, 96, 120, 255},
    {'5', 120, 136, 160, 255},  // sphere, lit
};

constexpr PixelArt<32> EnemyCrescentArt = {
    "................................",
    "................................",
    "..........KKKKKKKKKK............",
    "........KKeeeeeeddKKKK..........",
    "......KKeeeeeeeeKK..............",
    ".....KeeeeeeeeeK................",
    "....KeeeeeeeeeK.................",
    "...KeeeeeeeeeK..................",
    "...KeeeeeeeeK...55444...........",
    "..KeeeeeeeeK..555554433.........",
    "..KeeeeeeeeK.55555544432........",
    ".KeeeeeeeeK.5555555444321.......",
    ".KeeeeeeeeK555555554433211......",
    ".KeeeeeeeeK555555544433211......",
    ".KdeeeeeeeK555555444332211......",
    ".KdddeedddK455544443332111......",
    ".KddddddddK444444433322111......",
    ".KddddddddK344443333221111......",
    ".KddddddddK333333322211111......",
    ".KccddddccK233332222111111......",
    ".KccccccccK.2222221111111.......",
    "..KccccccccK.11111111111........",
    "..KbbccccbbK..111111111.........",
    "...KbbbbbbbbK...11111...........",
    "...KbbbbbbbbaK..................",
    "....KaaaaaaaaaK.................",
    ".....KaaaaaaaaaK................",
    "......KKaaaaaaaaKK..............",
    "........KKaaaaaaaaKKKK..........",
    "..........KKKKKKKKKK............",
    "................................",
    "................................",
};
static_assert(ArtIsWellFormed<32>(EnemyCrescentArt, EnemyCrescentPalette));
