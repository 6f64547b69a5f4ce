// A shot: a narrow missile pointing up with an orange tip and a dark
// grey-green body, trailing a yellowish exhaust that lets the background
// through (alpha 192 near the nozzle, 128 further out).
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry ShotPalette[] = {
    {'.', 0, 0, 0, 0},          // clear
    {'o', 204, 78, 14, 255},    // tip, shade
    {'O', 255, 142, 26, 255},   // tip
    {'y', 255, 212, 104, 255},  // tip glint
    {'D', 44, 58, 46, 255},     // fin
    {'G', 70, 92, 72, 255},     // body, shade
    {'g', 104, 128, 100, 255},  // body
    {'h', 142, 166, 132, 255},  // body, lit
    {'E', 255, 244, 160, 255},  // nozzle flame
    {'e', 255, 224, 100, 192},  // exhaust
    {'f', 255, 196, 64, 128},   // exhaust, thin
};

constexpr PixelArt<16> ShotArt = {
    ".......oo.......",
    "......oOyo......",
    "......oOOo......",
    "......GhgG......",
    "......GhgG......",
    "......GhgG......",
    "......GhgG......",
    "......GhgG......",
    ".....DGhgGD.....",
    "....DGDhgDGD....",
    "....DD.EE.DD....",
    "......eEEe......",
    "......eeee......",
    ".......ee.......",
    "......f..f......",
    ".......ff.......",
};
static_assert(ArtIsWellFormed<16>(ShotArt, ShotPalette));
