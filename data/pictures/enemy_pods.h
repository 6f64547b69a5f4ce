// Enemy 2: three ball-shaped grey-blue pods stacked one above the other.
// A red, orange and yellow band crosses the middle pod and runs out to a
// forked end at the right; the band and its fork make the craft wider than
// it is tall, so its long axis lies across.
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry EnemyPodsPalette[] = {
    {'.', 0, 0, 0, 0},          // clear
    {'K', 20, 26, 38, 255},     // outline
    {'1', 44, 56, 76, 255},     // pod, darkest
    {'2', 70, 86, 110, 255},
    {'3', 100, 118, 144, 255},
    {'4', 138, 156, 180, 255},
    {'5', 186, 200, 218, 255},  // pod, lit
    {'R', 200, 40, 30, 255},    // band, red
    {'O', 250, 130, 30, 255},   // band, orange
    {'Y', 255, 220, 70, 255},   // band, yellow
};

constexpr PixelArt<32> EnemyPodsArt = {
    "................................",
    "................................",
    "................................",
    ".......KKKK.....................",
    "......K5443K....................",
    ".....K554332K...................",
    ".....K544322K...................",
    "....K44433211K..................",
    ".....K332211K...................",
    ".....K222111K...................",
    "......KKKKKK..................K.",
    ".....KK5443KK...............KKRK",
    "....K55544332K............KKRROK",
    "....K55444322K..........KKRROOK.",
    "..KKKKKKKKKKKKKKKKKKKKKKRROOKK..",
    "..KRRRRRRRRRRRRRRRRRRRRROOKK....",
    "..KOOOOOOOOOOOOOOOOOOOOOKK......",
    "..KYYYYYYYYYYYYYYYYYYYYYOOKK....",
    "..KKKKKKKKKKKKKKKKKKKKKKYYOOKK..",
    "....K22111111K..........KKYYOOK.",
    ".....KK1111KK.............KKYYOK",
    "......KKKKKK................KKYK",
    ".....K554332K.................K.",
    ".....K544322K...................",
    "....K44433211K..................",
    ".....K332211K...................",
    ".....K222111K...................",
    "......K1111K....................",
    ".......KKKK.....................",
    "................................",
    "................................",
    "................................",
};
static_assert(ArtIsWellFormed<32>(EnemyPodsArt, EnemyPodsPalette));
