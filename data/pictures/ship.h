// The player's ship, seen from above and pointing up: a long thin nose with
// a red tip, a blue cockpit in the body, broad wings with a yellow light at
// each rear outer corner, a short tail. Light falls from the left.
#pragma once

#include "data/pictures/pixel_art.h"

constexpr PaletteEntry ShipPalette[] = {
    {'.', 0, 0, 0, 0},         // clear
    {'K', 24, 26, 34, 255},    // outline
    {'D', 62, 68, 80, 255},    // deep shadow
    {'d', 96, 104, 118, 255},  // shadow
    {'g', 140, 148, 162, 255}, // hull
    {'l', 184, 192, 204, 255}, // lit hull
    {'w', 230, 234, 240, 255}, // highlight
    {'r', 140, 20, 24, 255},   // tip, shade
    {'R', 234, 48, 38, 255},   // tip
    {'b', 22, 44, 124, 255},   // cockpit, rim
    {'B', 48, 116, 230, 255},  // cockpit
    {'c', 164, 218, 255, 255}, // cockpit glint
    {'Y', 255, 232, 72, 255},  // wing light
};

constexpr PixelArt<32> ShipArt = {
    "...............rr...............",
    "...............RR...............",
    "..............rRRr..............",
    "..............rRRr..............",
    "..............KwlK..............",
    "..............KlgK..............",
    "..............KlgK..............",
    "..............KlgK..............",
    "..............KlgK..............",
    ".............KdlgdK.............",
    ".............KglgdK.............",
    "............KdglgddK............",
    "............KdgbbddK............",
    "............KdbBBbdK............",
    "...........KddbBBbddK...........",
    "..........KlDdbccbdDgK..........",
    ".........KllDdbBBbdDggK.........",
    "........KlggDdbBBbdDddgK........",
    ".......KlgggDdbbbbdDdddgK.......",
    "......KlggggDddgdddDddddgK......",
    ".....KlgggggDddgdddDdddddgK.....",
    "....KlggggggDddgdddDddddddgK....",
    "...KlgggggggDddgdddDdddddddgK...",
    "..KlggggggggDddgdddDddddddddgK..",
    ".KlggggggggdDddgdddDdddddddddgK.",
    "KYYggggggdddDddgdddDdddddddddYYK",
    "KYYddddddDDDDddgdddDDDDddddddYYK",
    ".KKKKKKKKKKKDddgdddDKKKKKKKKKKK.",
    "...........KKDdgddDKK...........",
    "..........KlKDdgddDKgK..........",
    ".........KlgKDddddDKdgK.........",
    ".........KKKKKKKKKKKKKK.........",
};
static_assert(ArtIsWellFormed<32>(ShipArt, ShipPalette));
