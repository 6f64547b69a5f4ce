// The picture list: every compiled-in picture, one row each. The tables
// and their externs (textures.h), the packing and the compiler's check of
// it (art_tables.h), the catch at start-up (textures.cpp), the counts, the
// tests and the contact sheet all read this list, so a new picture is its
// art in data/pictures/ (included by art_tables.h) and one row here.
//
// Each row X(name, edge, handle, label, art) is one picture:
//   name    the table handed to the drawing layer, a const PictureOf<edge>
//   edge    its edge in pixels
//   handle  where its catch keeps the texture handle
//   label   what the contact sheet and the tests call it (capitals, the
//           font has no others)
//   art     the constant expression that makes the table from its art in
//           data/pictures/, column by column (a table of another edge
//           than the row's does not compile)
// The sprite rows are caught first, in their order; the enemy rows after the
// font letters, into EnemyTextures 1, 2, ... in their order.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t SpriteEdge = 32;
constexpr int32_t ShotEdge = 16;

// Edge x edge RGBA pixels, column by column.
template <int32_t Edge>
using PictureOf = std::array<uint8_t, 4 * Edge * Edge>;
using Picture32 = PictureOf<SpriteEdge>;
using Picture16 = PictureOf<ShotEdge>;

// clang-format off
#define ZV_SPRITE_PICTURES(X)                                                                    \
  X(ShipImage,    SpriteEdge, ShipTexture,    "SHIP",     ColumnMajorRgba(ShipArt, ShipPalette)) \
  X(ShotImage,    ShotEdge,   ShotTexture,    "SHOT",     ColumnMajorRgba(ShotArt, ShotPalette)) \
  /* the rock fragment of a split, and the fireball of a burst */                                \
  X(DebrisImageA, SpriteEdge, DebrisTextureA, "DEBRIS A", RockFragmentPixels())                  \
  X(DebrisImageB, SpriteEdge, DebrisTextureB, "DEBRIS B", FireballPixels())

// Asteroid, three-pod craft, swept-wing fighter, crescent around a sphere,
// ringed orb.
#define ZV_ENEMY_PICTURES(X)                                                                                       \
  X(EnemyImage1, SpriteEdge, EnemyTextures[1], "ENEMY 1", ColumnMajorRgba(EnemyRockArt, EnemyRockPalette))         \
  X(EnemyImage2, SpriteEdge, EnemyTextures[2], "ENEMY 2", ColumnMajorRgba(EnemyPodsArt, EnemyPodsPalette))         \
  X(EnemyImage3, SpriteEdge, EnemyTextures[3], "ENEMY 3", ColumnMajorRgba(EnemyFighterArt, EnemyFighterPalette))   \
  X(EnemyImage4, SpriteEdge, EnemyTextures[4], "ENEMY 4", ColumnMajorRgba(EnemyCrescentArt, EnemyCrescentPalette)) \
  X(EnemyImage5, SpriteEdge, EnemyTextures[5], "ENEMY 5", ColumnMajorRgba(EnemyOrbArt, EnemyOrbPalette))
// clang-format on

#define ZV_PICTURES(X) ZV_SPRITE_PICTURES(X) ZV_ENEMY_PICTURES(X)

#define ZV_COUNT_PICTURE(name, edge, handle, label, art) +1
constexpr int32_t SpritePictureCount = 0 ZV_SPRITE_PICTURES(ZV_COUNT_PICTURE);
constexpr int32_t EnemyPictureCount = 0 ZV_ENEMY_PICTURES(ZV_COUNT_PICTURE);
constexpr int32_t PictureCount = 0 ZV_PICTURES(ZV_COUNT_PICTURE);
#undef ZV_COUNT_PICTURE
