// The desktop icon at the sizes that are not whole multiples of the ship
// picture's 32 pixels, drawn for each size in the ship's palette: pixel art
// scaled by a fraction would blur or lose its one-pixel outline. The other
// sizes (32, 64, 128, 256) are the ship picture itself, each pixel repeated.
// Rows run top to bottom, as in data/pictures/.
#pragma once

#include "data/pictures/ship.h"

// 16 x 16: the nose two pixels wide without an outline, the cockpit one
// row of glint, each wing light two by two.
constexpr PixelArt<16> ShipIcon16Art = {
    ".......rr.......",
    ".......RR.......",
    ".......wl.......",
    ".......lg.......",
    ".......lg.......",
    "......KlgK......",
    "......KbbK......",
    ".....KdBBdK.....",
    "....KlDccDgK....",
    "...KlgDbbDdgK...",
    "..KlggDdgDddgK..",
    ".KlgggDdgDdddgK.",
    "KYYgggDdgDdddYYK",
    "KYYdddDdgDdddYYK",
    ".KKKKKDdgDKKKKK.",
    ".....KKKKKK.....",
};
static_assert(ArtIsWellFormed<16>(ShipIcon16Art, ShipPalette));

// 24 x 24: three quarters of the picture; the wing lights a single row.
constexpr PixelArt<24> ShipIcon24Art = {
    "...........rr...........",
    "...........RR...........",
    "...........RR...........",
    "...........wl...........",
    "...........lg...........",
    "...........lg...........",
    "..........KlgK..........",
    "..........KlgK..........",
    ".........KglgdK.........",
    ".........KdbbdK.........",
    ".........KdBBdK.........",
    "........KDdccdDK........",
    ".......KlDdBBdDgK.......",
    "......KlgDdbbdDdgK......",
    ".....KlggDdgddDddgK.....",
    "....KlgggDdgddDdddgK....",
    "...KlggggDdgddDddddgK...",
    "..KlgggggDdgddDdddddgK..",
    ".KlgggggdDdgddDddddddgK.",
    "KYYgggdddDdgddDddddddYYK",
    ".KKKKKKKKDdgddDKKKKKKKK.",
    "........KKdgddKK........",
    ".......KlKddddKgK.......",
    ".......KKKKKKKKKK.......",
};
static_assert(ArtIsWellFormed<24>(ShipIcon24Art, ShipPalette));

// 48 x 48: one and a half times the picture, the outline kept one pixel
// thick where a plain repeat of every other pixel would double it.
constexpr PixelArt<48> ShipIcon48Art = {
    "......................rrrr......................",
    "......................RRRR......................",
    "......................RRRR......................",
    ".....................rRRRRr.....................",
    ".....................rRRRRr.....................",
    ".....................rRRRRr.....................",
    ".....................KwwllK.....................",
    ".....................KwwllK.....................",
    ".....................KllggK.....................",
    ".....................KllggK.....................",
    ".....................KllggK.....................",
    ".....................KllggK.....................",
    ".....................KllggK.....................",
    ".....................KllggK.....................",
    "....................KddlggdK....................",
    "....................KgglggdK....................",
    "...................KdgglggddK...................",
    "..................KddgglggdddK..................",
    "..................KddggbbbdddK..................",
    "..................KddggbbbdddK..................",
    "..................KddbbBBBbddK..................",
    ".................KdddbbBBBbdddK.................",
    "................KldddbbBBBbdddgK................",
    "...............KllDDdbbcccbddDggK...............",
    "..............KlllDDdbbBBBbddDgggK..............",
    ".............KllllDDdbbBBBbddDggggK.............",
    "............KllgggDDdbbBBBbddDdddggK............",
    "...........KllggggDDdbbbbbbddDdddddgK...........",
    "..........KlllggggDDdbbbbbbddDdddddggK..........",
    ".........KllggggggDDdddgdddddDddddddggK.........",
    "........KllgggggggDDdddgdddddDddddddddgK........",
    ".......KlllgggggggDDdddgdddddDddddddddggK.......",
    "......KllgggggggggDDdddgdddddDdddddddddggK......",
    ".....KllggggggggggDDdddgdddddDdddddddddddgK.....",
    "....KlllggggggggggDDdddgdddddDdddddddddddggK....",
    "...KllggggggggggggDDdddgdddddDddddddddddddggK...",
    "..KllggggggggggggdDDdddgdddddDddddddddddddddgK..",
    ".KlllggggggggggggdDDdddgdddddDddddddddddddddggK.",
    "KYYYggggggggggddddDDdddgdddddDddddddddddddddYYYK",
    "KYYYddddddddddDDDDDDdddgdddddDDDDDDdddddddddYYYK",
    "KYYYddddddddddDDDDDDdddgdddddDDDDDDdddddddddYYYK",
    ".KKKKKKKKKKKKKKKKKDDdddgdddddDKKKKKKKKKKKKKKKKK.",
    ".................KKDDddgdddDDKK.................",
    "................KlKDDddgdddDDKgK................",
    "...............KllKDDddgdddDDKggK...............",
    "..............KllgKDDddddddDDKddgK..............",
    "..............KllgKDDddddddDDKddgK..............",
    "..............KKKKKKKKKKKKKKKKKKKK..............",
};
static_assert(ArtIsWellFormed<48>(ShipIcon48Art, ShipPalette));
