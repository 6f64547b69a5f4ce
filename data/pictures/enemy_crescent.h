// Enemy 4: a brown crescent-shaped hull wrapped around a dark blue-grey
// sphere, open to the right.
#pragma once

#include "data/pictures/pixel_art.h"

// Holds one 32 by 32 picture as text plus the palette that gives each character its colour, both
// compile-time constants. The characters mean nothing without the palette, so the two must change
// together. Alpha is 0 for the clear key and 255 for the rest, which gives the shape a hard edge.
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

// Row 2 has its first K at column 11; ColumnMajorRgba would put that pixel at byte 4 * (32 * 11 +
// 2) = 1416.
constexpr PixelArt<32> EnemyCrescentArt = {
    "................................",
    "................................",
    "...........KKKKKKKK.............",
    "........KKKeddddcccKKK..........",
    ".......KaedddccbbbKKKKK.........",
    ".....KKeaadccbaaKK..............",
    "....KeeedacbaaaK................",
    "....KeedcaaaaKK..KKKK...........",
    "...KeeddcbaaK.KKK4443KK.........",
    "..KeeddcbaaaKK555544333KK.......",
    "..KeedccbaaKK555554433322K......",
    "..KeddcbaaaK5555544433322K......",
    ".KeddccbaaKK55554444332221K.....",
    ".KeddccbaaKK55544443332211K.....",
    ".KdddcbbaaK444444433322211K.....",
    ".KdddcbbaaK4444443333221111K....",
    ".KaaaaaaaaK4444333332221111K....",
    ".KddcccbaaK333333322221111K.....",
    ".KddcccbbaKK33333222211111K.....",
    ".KcccccbbbKK22222222111111K.....",
    "..KcccccbbbK2222221111111K......",
    "..KccccccccKK111111111111K......",
    "..KccccccccaKK111111111KK.......",
    "...KbcccccacK.KKK1111KK.........",
    "....KbbccaacdKK..KKKK...........",
    "....KbbbbacccddK................",
    ".....KKbaabcccddKK..............",
    ".......KaabbbcccddKKKKK.........",
    "........KKKaabbbbbbKKK..........",
    "...........KKKKKKKK.............",
    "................................",
    "................................",
};
// Stops the build on a short row or a character without a palette entry, for which
// FindPaletteEntry returns -1, an index ColumnMajorRgba would use unchecked.
static_assert(ArtIsWellFormed<32>(EnemyCrescentArt, EnemyCrescentPalette));
