// A shot: a narrow missile pointing up with an orange tip and a dark
// grey-green body, trailing a yellowish exhaust that lets the background
// through (alpha 192 near the nozzle, 128 further out).
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry ShotPalette[] = {
    {'.', 0, 0, 0, 0},          // clear
    {'o', 196, 74, 12, 255},    // tip, shade
    {'O', 255, 140, 24, 255},   // tip
    {'y', 255, 208, 96, 255},   // tip glint
    {'K', 28, 36, 30, 255},     // body, shade
    {'G', 64, 84, 66, 255},     // body
    {'g', 100, 124, 98, 255},   // body, lit
    {'E', 255, 244, 160, 255},  // nozzle flame
    {'e', 255, 224, 100, 192},  // exhaust
    {'f', 255, 196, 64, 128},   // exhaust, thin
};

constexpr PixelArt<16> ShotArt = {
    ".......oo.......",
    "......oOyo......",
    "......oOOo......",
    "......KgGK......",
    "......KgGK......",
    "......KgGK......",
    "......KgGK......",
    "......KgGK......",
    ".....KKgGKK.....",
    "....KGKgGKGK....",
    "....KK.EE.KK....",
    "......eEEe......",
    "......eeee......",
    ".......ee.......",
    "......f..f......",
    ".......ff.......",
};
static_assert(ArtIsWellFormed<16>(ShotArt, ShotPalette));
