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
    "...........KKKKKKKK.............",
    "........KKKeddddcccKKK..........",
    ".......KaedddccbbbKKKKK.........",
    ".....KKeaadccbaaKK..............",
    "....KeeedacbaaaK................",
    "....KeedcaaaaKK.................",
    "...KeeddcbaaK...KKKKKKK.........",
    "..KeeddcbaaaK.KK5544433K........",
    "..KeedccbaaK.K5555444332K.......",
    "..KeddcbaaaKK555554433322K......",
    ".KeddccbaaK.K5555444333221K.....",
    ".KeddccbaaKK55554443332211K.....",
    ".KdddcbbaaKK44444443332211K.....",
    ".KdddcbbaaKK44444333322111K.....",
    ".KaaaaaaaaKK44443333222111K.....",
    ".KddcccbaaKK33333332221111K.....",
    ".KddcccbbaKK33333222211111K.....",
    ".KcccccbbbK.K2222222111111K.....",
    "..KcccccbbbKK222221111111K......",
    "..KccccccccK.K1111111111K.......",
    "..KccccccccaK.KK1111111K........",
    "...KbcccccacK...KKKKKKK.........",
    "....KbbccaacdKK.................",
    "....KbbbbacccddK................",
    ".....KKbaabcccddKK..............",
    ".......KaabbbcccddKKKKK.........",
    "........KKKaabbbbbbKKK..........",
    "...........KKKKKKKK.............",
    "................................",
    "................................",
};
static_assert(ArtIsWellFormed<32>(EnemyCrescentArt, EnemyCrescentPalette));
