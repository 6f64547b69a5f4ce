// The nine compiled-in pictures and their catch at start-up.
//
// Each table is edge x edge RGBA pixels, column by column: pixel (column c,
// row r) starts at byte 4 * (edge * c + r). Read that way the ship and the
// shot point to the top at angle 0.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t SpritePictureCount = 4;  // ship, shot and the two debris pictures
constexpr int32_t EnemyPictureCount = 5;
constexpr int32_t PictureCount = SpritePictureCount + EnemyPictureCount;

constexpr int32_t SpriteEdge = 32;
constexpr int32_t ShotEdge = 16;

using Picture32 = std::array<uint8_t, 4 * SpriteEdge * SpriteEdge>;
using Picture16 = std::array<uint8_t, 4 * ShotEdge * ShotEdge>;

extern const Picture32 ShipImage;
extern const Picture16 ShotImage;
extern const Picture32 DebrisImageA;  // rock fragment of a split
extern const Picture32 DebrisImageB;  // fireball of a burst
extern const Picture32 EnemyImage1;   // asteroid
extern const Picture32 EnemyImage2;   // three-pod craft
extern const Picture32 EnemyImage3;   // swept-wing fighter
extern const Picture32 EnemyImage4;   // crescent around a sphere
extern const Picture32 EnemyImage5;   // ringed orb

// ShipTexture, ShotTexture, DebrisTextureA, DebrisTextureB, in that order.
void CatchSpriteTextures();
// EnemyTextures all 0, then entries 1 to 5 from EnemyImage1 to EnemyImage5.
void CatchEnemyTextures();
