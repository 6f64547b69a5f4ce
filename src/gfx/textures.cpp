#include "gfx/textures.h"

#include <iterator>

#include "base/state.h"
#include "gfx/art_tables.h"
#include "gfx/vexlin.h"

// Kept as palette indices and expanded when the program starts.
const Picture32 ShipImage = UnpackAtStartUp(ShipPacked);
const Picture16 ShotImage = UnpackAtStartUp(ShotPacked);
const Picture32 DebrisImageA = UnpackAtStartUp(DebrisPackedA);
const Picture32 DebrisImageB = UnpackAtStartUp(DebrisPackedB);
const Picture32 EnemyImage1 = UnpackAtStartUp(EnemyPacked1);
const Picture32 EnemyImage2 = UnpackAtStartUp(EnemyPacked2);
const Picture32 EnemyImage3 = UnpackAtStartUp(EnemyPacked3);
const Picture32 EnemyImage4 = UnpackAtStartUp(EnemyPacked4);
const Picture32 EnemyImage5 = UnpackAtStartUp(EnemyPacked5);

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
  static_assert(std::size(pictures) == EnemyPictureCount && EnemyPictureCount < EnemyTextureCount,
                "every enemy picture has an entry of EnemyTextures");
  for (int32_t &handle : EnemyTextures) handle = 0;
  int32_t entry = 1;
  for (const Picture32 *picture : pictures) EnemyTextures[entry++] = Catch(*picture, SpriteEdge);
}
