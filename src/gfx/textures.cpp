#include "gfx/textures.h"

#include "data/pictures/debris_fireball.h"
#include "data/pictures/debris_rock.h"
#include "data/pictures/enemy_crescent.h"
#include "data/pictures/enemy_fighter.h"
#include "data/pictures/enemy_orb.h"
#include "data/pictures/enemy_pods.h"
#include "data/pictures/enemy_rock.h"
#include "data/pictures/pixel_art.h"
#include "data/pictures/ship.h"
#include "data/pictures/shot.h"
#include "base/state.h"
#include "gfx/vexlin.h"

// The art reads row by row; the tables are turned into columns here, once,
// by the compiler.
constexpr Picture32 ShipImage = ColumnMajorRgba<SpriteEdge>(ShipArt, ShipPalette);
constexpr Picture16 ShotImage = ColumnMajorRgba<ShotEdge>(ShotArt, ShotPalette);
constexpr Picture32 DebrisImageA = RockFragmentPixels();
constexpr Picture32 DebrisImageB = FireballPixels();
constexpr Picture32 EnemyImage1 = ColumnMajorRgba<SpriteEdge>(EnemyRockArt, EnemyRockPalette);
constexpr Picture32 EnemyImage2 = ColumnMajorRgba<SpriteEdge>(EnemyPodsArt, EnemyPodsPalette);
constexpr Picture32 EnemyImage3 =
    ColumnMajorRgba<SpriteEdge>(EnemyFighterArt, EnemyFighterPalette);
constexpr Picture32 EnemyImage4 =
    ColumnMajorRgba<SpriteEdge>(EnemyCrescentArt, EnemyCrescentPalette);
constexpr Picture32 EnemyImage5 = ColumnMajorRgba<SpriteEdge>(EnemyOrbArt, EnemyOrbPalette);

namespace {

// Both trailing arguments of every catch are 1.
constexpr int32_t WrapS = 1, WrapT = 1;

template <std::size_t Bytes>
int32_t Catch(const std::array<uint8_t, Bytes> &table, int32_t edge) {
  return VXCatchAlphaTexture(table.data(), static_cast<int32_t>(Bytes), edge, WrapS, WrapT);
}

}  // namespace

void CatchSpriteTextures() {
  ShipTexture = Catch(ShipImage, SpriteEdge);
  ShotTexture = Catch(ShotImage, ShotEdge);
  DebrisTextureA = Catch(DebrisImageA, SpriteEdge);
  DebrisTextureB = Catch(DebrisImageB, SpriteEdge);
}

void CatchEnemyTextures() {
  const Picture32 *const pictures[] = {&EnemyImage1, &EnemyImage2, &EnemyImage3,
                                       &EnemyImage4, &EnemyImage5};
  for (int32_t &handle : EnemyTextures) handle = 0;
  int32_t entry = 1;
  for (const Picture32 *picture : pictures) EnemyTextures[entry++] = Catch(*picture, SpriteEdge);
}
