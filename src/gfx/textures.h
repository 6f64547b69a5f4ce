// The compiled-in pictures of the list (gfx/pictures.h) and their catch at
// start-up.
//
// Each table is edge x edge RGBA pixels, column by column: pixel (column c,
// row r) starts at byte 4 * (edge * c + r). Read that way the ship and the
// shot point to the top at angle 0.
#pragma once

#include <cstdint>

#include "base/state.h"
#include "gfx/pictures.h"

#define ZV_DECLARE_PICTURE(name, edge, handle, label, art) extern const PictureOf<edge> name;
ZV_PICTURES(ZV_DECLARE_PICTURE)
#undef ZV_DECLARE_PICTURE

// The handles of the sprite rows, in their order.
void CatchSpriteTextures();
// EnemyTextures all 0, then the handles of the enemy rows, in their order.
void CatchEnemyTextures();

// The list as a table, for the tests and the tools; the game reads the
// tables by name.
struct PictureRow {
  const char *label;
  const uint8_t *pixels;
  int32_t bytes;
  int32_t edge;
  int32_t *handle;
  bool enemy;  // an enemy row: caught by CatchEnemyTextures
};
#define ZV_SPRITE_ROW(name, edge, handle, label, art) \
  {label, name.data(), static_cast<int32_t>(name.size()), edge, &handle, false},
#define ZV_ENEMY_ROW(name, edge, handle, label, art) \
  {label, name.data(), static_cast<int32_t>(name.size()), edge, &handle, true},
inline const PictureRow PictureRows[] = {ZV_SPRITE_PICTURES(ZV_SPRITE_ROW) ZV_ENEMY_PICTURES(ZV_ENEMY_ROW)};
#undef ZV_SPRITE_ROW
#undef ZV_ENEMY_ROW
